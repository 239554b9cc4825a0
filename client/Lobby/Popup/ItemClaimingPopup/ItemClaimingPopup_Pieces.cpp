/*
 * Plays the reveal of gained unit pieces as a chain of coroutines. Each SetData reads the account
 * record and the tables, then passes its numbers to Setup, which stops the previous reveal, puts
 * the widgets in their start pose and starts Process. Process brings in the picture, names and
 * badge, then sprays pooled particles that scatter and fly to the gauge icon. The first arrival
 * starts the count-up, and that ends in Complete, which writes the final state of the widgets. The
 * routines share gaugeBarData_, the two particle lists and isGaugeProcessing_, so a restart has to
 * reset them together.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Pieces.h"

#include <cmath>
#include <random>

#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/EngineTweens.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// The generator is static, so it is seeded once on first use and later calls continue the same
// sequence.
double DefaultRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

float DeltaTime() { return static_cast<float>(engine::Engine::Current().GetClock().deltaTime); }

}  // namespace

// The base class remaps its own references first. A widget reference added to this class belongs
// in one of these lists too, so that the clone works on its own copy.
void ItemClaimingPopup_Pieces::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup::OnCloned(map);
    for (auto* ref : {&NameText, &SubNameText, &AmountText, &UpgradeNoticeText}) *ref = map.Remap(*ref);
    for (auto* ref : {&ItemGroup, &AmountTransform, &UnitLevelGroup, &PowershotParticle}) *ref = map.Remap(*ref);
    ItemIcon = map.Remap(ItemIcon);
    ItemIconWhite = map.Remap(ItemIconWhite);
}

void ItemClaimingPopup_Powershot::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup_Pieces::OnCloned(map);
    PowershotGaugeText = map.Remap(PowershotGaugeText);
    PowershotIcon = map.Remap(PowershotIcon);
}

void ItemClaimingPopup_RobotPart::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup_Pieces::OnCloned(map);
    RobotPartGaugeText = map.Remap(RobotPartGaugeText);
    RobotPartIcon = map.Remap(RobotPartIcon);
}

// The particle pool replaces the close button's binding: these popups close by a tap only.
void ItemClaimingPopup_Pieces::OnCreate() {
    if (PowershotParticle) particlePool_ = ComponentObjectPool::CreateFromSource(PowershotParticle.Get(), true, false);
}


// The gauge's maximum is the cost of the next step. A pilot at Lv 3 has target 4 and reads
// PiecesPilot from upgrade row 4; at Lv 0 the target is 1 and the cost is the pilot row's
// AcquirePiecesPilot. A pilot the session doesn't hold gets a fresh record made from the id.
void ItemClaimingPopup_Powershot::SetData(std::int32_t pilotId, std::int32_t before, std::int32_t amount) {
    SessionData* session = Session();
    std::optional<PilotData> found = session && session->Pilot ? session->Pilot->Get(pilotId, std::string()) : std::nullopt;
    const PilotData record = found ? *found : PilotData(pilotId);
    const auto& upgrades = Tables::PilotUpgrade();
    // Without the upgrade table the pilot counts as being at the last level, which keeps the
    // notice away.
    const bool atMax = upgrades ? PilotUpgradeTableExtension::IsMaxLevel(*upgrades, record.Lv) : true;
    const std::int32_t target = atMax ? record.Lv : record.Lv + 1;
    std::int32_t maximum = 0;
    if (target > 1) {
        const PilotUpgradeTableRow* step = upgrades ? (*upgrades)[target] : nullptr;
        if (step != nullptr)
            maximum = step->PiecesPilot;
        else
            rk::Log::Error("[ItemClaimingPopup_Powershot.SetData] no PilotUpgrade row for level {}", target);
    } else {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = pilots ? (*pilots)[pilotId] : nullptr;
        if (row != nullptr)
            maximum = row->AcquirePiecesPilot;
        else
            rk::Log::Error("[ItemClaimingPopup_Powershot.SetData] no Pilot row for {}", pilotId);
    }
    std::string notice;
    // The text is chosen from the pieces held now, while the flag passed to Setup below uses the
    // count before the gain. With 40 before, 20 gained and a maximum of 50, the text is set here
    // but the notice stays hidden until the count-up passes 50.
    if (!atMax && record.Point >= maximum) notice = Strings::Get(target > 1 ? "GetPowerShot_LevelUp" : "GetPowerShot_Acquire");
    const std::int32_t shownBefore = before == 0 && amount == 0 ? record.Point : before;
    Setup(pilotId, before, amount, maximum, record.Point, atMax, true, !atMax && shownBefore >= maximum, notice);
}

// Robots have one step here, the acquisition cost from their own row, so no upgrade table is read.
// A missing row leaves the maximum at 0, which ShowNoticeFor takes as no step.
void ItemClaimingPopup_RobotPart::SetData(std::int32_t robotId, std::int32_t before, std::int32_t amount) {
    SessionData* session = Session();
    const RobotData* found = session && session->Robot ? session->Robot->Get(robotId) : nullptr;
    const RobotData record = found ? *found : RobotData(robotId);
    const auto& robots = Tables::Robot();
    const RobotTableRow* row = robots ? (*robots)[robotId] : nullptr;
    if (row == nullptr) rk::Log::Error("[ItemClaimingPopup_RobotPart.SetData] no Robot row for {}", robotId);
    const std::int32_t maximum = row ? row->AcquirePiecesRobotPart : 0;
    std::string notice;
    if (record.Lv <= 1 && record.Point >= maximum) notice = Strings::Get("GetPowerShot_Acquire");
    const std::int32_t shownBefore = before == 0 && amount == 0 ? record.Point : before;
    // With atMax and levelTested both false, the count-up shows the notice as soon as the total
    // reaches the maximum, whatever the robot's level.
    Setup(robotId, before, amount, maximum, record.Point, false, false, record.Lv == 0 && shownBefore >= maximum, notice);
}

void ItemClaimingPopup_Pieces::Setup(std::int32_t unitId, std::int32_t before, std::int32_t amount, std::int32_t maximum, std::int32_t held,
                                     bool atMax, bool levelTested, bool noticeAtStart, const std::string& noticeKey) {
    // Routines stop before the particles go back, because a running spray would go on adding to
    // particles_ and a running flight would go on moving released objects.
    StopAllRoutines();
    ReleaseParticleInstances();
    StopStackSound();
    atMax_ = atMax;
    levelTested_ = levelTested;
    // Cleared so that the first particle of the new reveal can start the count-up again.
    isGaugeProcessing_ = false;
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    // The id's kind decides which table is read, so the lookups below can treat a non-null row as
    // the unit's kind.
    const PilotTableRow* pilot = Utilities::Unit::IsPilot(unitId) && pilots ? (*pilots)[unitId] : nullptr;
    const RobotTableRow* robot = Utilities::Unit::IsRobot(unitId) && robots ? (*robots)[unitId] : nullptr;
    std::shared_ptr<engine::Sprite> thumbnail;
    if (AtlasManager::Instance() != nullptr && (pilot || robot))
        thumbnail = AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin,
                                                                     std::string(robot ? robot->Thumbnail.view() : pilot->Thumbnail.view()));
    if (ItemIcon) ItemIcon->SetSprite(thumbnail);
    if (AmountTransform) AmountTransform->SetActive(amount != 0);
    std::int32_t added = amount;
    // Zero for both means there is no gain to play: the gauge then shows the pieces held now. With
    // 30 held, before becomes 30 and added stays 0.
    if (before == 0 && amount == 0) {
        before = held;
        added = 0;
    }
    // The fields run Before, Maximum, Added, which is not the order of this method's parameters.
    gaugeBarData_ = {before, maximum, added};
    if (!noticeKey.empty() && UpgradeNoticeText) UpgradeNoticeText->SetText(noticeKey);

    // The picture waits hidden at 1.25 times its size, and Process shrinks it to 1 so that it
    // seems to land.
    if (ItemGroup) {
        ItemGroup->SetActive(false);
        ItemGroup->GetTransform().SetLocalScale({1.25f, 1.25f, 1.25f});
    }
    if (ItemIconWhite) ItemIconWhite->SetColor(engine::Color::White());
    // Zero width at full height, so the badge springs open sideways.
    if (AmountTransform) AmountTransform->GetTransform().SetLocalScale({0, 1, 0});
    if (AmountText) AmountText->SetText("+" + std::to_string(amount));
    ClaimingReveal::ResetText(NameText.Get());
    if (SubNameText) SubNameText->SetText(robot ? Strings::Get(robot->Name.view()) : pilot ? Strings::Get(pilot->Name.view()) : std::string());
    ClaimingReveal::ResetText(SubNameText.Get());
    if (UnitLevelGroup) {
        UnitLevelGroup->SetActive(false);
        UnitLevelGroup->GetTransform().SetLocalScale({1.25f, 1.25f, 1.25f});
    }
    if (engine::Text* gauge = GaugeText()) gauge->SetText(std::to_string(before));
    if (UpgradeNoticeText) UpgradeNoticeText->GetGameObject().SetActive(noticeAtStart);
    // Started last, because Process animates from the start pose set above.
    StartRoutine(Process(true, amount), "reveal");
}

// The tweens aren't awaited; the waits alone set the pace. Counted from the start, the white cover
// begins to fade at 0.1 s, the name slides in at 0.25 s, the sub name at 0.3 s, the badge opens at
// 0.55 s and the level group appears at 1.05 s, just before the spray.
engine::Routine ItemClaimingPopup_Pieces::Process(bool showEffect, std::int32_t amount) {
    IsSkippable = true;
    IsAnimationEnded = false;
    if (ItemGroup) {
        ItemGroup->SetActive(true);
        tween::DOScale(ItemGroup->GetTransform(), 1.0f, 0.2f);
    }
    co_await engine::WaitForSeconds(0.1);
    if (ItemIconWhite) tween::DOFade(*ItemIconWhite, 0, 0.25f);
    ClaimingReveal::PlaySfx(ClaimingReveal::GetItemSfx);
    co_await engine::WaitForSeconds(0.15);
    ClaimingReveal::SlideIn(NameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(SubNameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.25);
    if (AmountTransform) tween::DOScale(AmountTransform->GetTransform(), engine::Vector3{1, 1, 0}, 0.5f).SetEase(tween::Ease::OutElastic);
    co_await engine::WaitForSeconds(0.5);
    if (UnitLevelGroup) {
        UnitLevelGroup->SetActive(true);
        tween::DOScale(UnitLevelGroup->GetTransform(), 1.0f, 0.25f);
    }
    // ShowExchanged stands first in the condition so that it is called for every amount. When it
    // returns true and nothing was gained, the gauge gets its total directly and no particles are
    // sent.
    if (ShowExchanged() && amount == 0) {
        if (engine::Text* gauge = GaugeText()) gauge->SetText(std::to_string(gaugeBarData_.Before + gaugeBarData_.Added));
        co_return;
    }
    // One particle per piece, 0.025 s apart: for 40 pieces the last leaves 0.975 s after the
    // first.
    if (showEffect) StartRoutine(CreateParticleInstance(amount, ParticleInterval), "spray");
}

engine::Routine ItemClaimingPopup_Pieces::CreateParticleInstance(std::int32_t particleCount, float interval) {
    ClaimingReveal::PlaySfx(StackPopSfx);
    particles_.clear();
    ComponentObjectPool* pool = particlePool_.Get();
    engine::GameObject* icon = GaugeIcon();
    if (pool == nullptr || icon == nullptr || ItemIcon == nullptr) co_return;
    const engine::Vector3 emitter = ItemIcon->GetGameObject().GetTransform().Position();
    // Taken from the template, because a reused instance may still have the half size
    // ScaleOutParticle gave it.
    const engine::Vector3 templateScale = PowershotParticle ? PowershotParticle->GetTransform().LocalScale() : engine::Vector3{1, 1, 1};
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (i > 0) co_await engine::WaitForSeconds(interval);
        engine::GameObject* particle = pool->Get();
        if (particle == nullptr) co_return;
        // A reused instance may still have a tween running from its last flight, which would
        // overwrite the position and scale set next.
        tween::Manager::Global().Kill(tween::TargetKey(particle->GetTransform()));
        particle->GetTransform().SetPosition(emitter);
        particle->GetTransform().SetLocalScale(templateScale);
        // The start position is set before this. Under the icon, the local position becomes the
        // offset from it, which is what FlyParticle brings to zero.
        particle->SetParent(icon, true);
        particle->GetTransform().SetSiblingIndex(0);
        particles_.emplace_back(particle);
        // Each particle draws twice, first for the angle and then for the force. A pinned Random01
        // depends on that order.
        const auto random = Random01 ? Random01 : std::function<double()>(DefaultRandom);
        const auto angle = static_cast<float>(random() * 6.2831855);
        // The force runs from 128 to 255: a draw of 0.5 gives 128 + 64 = 192. The min holds the
        // top at 255 even if Random01 returns exactly 1.
        const auto force = static_cast<float>(128 + std::min(127, static_cast<int>(random() * 128)));
        if (auto* image = particle->GetComponent<engine::Image>()) {
            tween::Manager::Global().Kill(tween::TargetKey(*image));
            image->SetColor({1, 1, 1, 0});
            StartRoutine(SpreadParticle(engine::Ref<engine::Image>(image), force, angle), "particle");
        }
    }
}

// Scatters one particle by `force` units in the direction of `angle` while fading it in, lets it
// hang for half a second, then hands it to FlyParticle.
engine::Routine ItemClaimingPopup_Pieces::SpreadParticle(engine::Ref<engine::Image> image, float force, float angle) {
    engine::Image* img = image.Get();
    if (img == nullptr) co_return;
    // The time grows with the distance, so all particles scatter at the same average speed: 128
    // units take 0.16 s and 255 take about 0.32 s.
    const float duration = force * 0.00625f / 5;
    engine::Transform& t = img->GetGameObject().GetTransform();
    const engine::Vector3 p = t.LocalPosition();
    tween::DOLocalMove(t, {p.x + std::cos(angle) * force, p.y + std::sin(angle) * force, p.z}, duration).SetEase(tween::Ease::OutCubic);
    tween::DOFade(*img, 1, duration).SetEase(tween::Ease::OutCubic);
    co_await engine::WaitForSeconds(duration + 0.5f);
    co_await FlyParticle(image);
}

// A per-frame flight into the gauge icon (the particle's parent, so the destination is the origin).
engine::Routine ItemClaimingPopup_Pieces::FlyParticle(engine::Ref<engine::Image> image) {
    engine::Image* img = image.Get();
    if (img == nullptr) co_return;
    engine::Transform& t = img->GetGameObject().GetTransform();
    engine::Vector3 velocity{};
    const engine::Vector3 start = t.LocalPosition();
    const float length = std::sqrt(start.x * start.x + start.y * start.y + start.z * start.z);
    // The direction is fixed once, from the start point to the origin. A particle that starts on
    // the origin gets a zero vector instead of a division by zero, and counts as arrived on the
    // first pass.
    const engine::Vector3 direction = length < 0.00001f ? engine::Vector3{} : engine::Vector3{-start.x / length, -start.y / length, -start.z / length};
    while (true) {
        // An empty particles_ is the sign that ReleaseParticleInstances has run; the flight ends
        // here so that it doesn't move an object already back in the pool.
        if (particles_.empty() || image.Get() == nullptr) co_return;
        const float dt = DeltaTime();
        // Velocity is in units per frame, since it is added to the position below without dt. At
        // 60 frames a second it grows by 40 / 60, so the first step is about 0.67 units and the
        // second about 1.33.
        velocity = {velocity.x + direction.x * FlightAcceleration * dt, velocity.y + direction.y * FlightAcceleration * dt,
                    velocity.z + direction.z * FlightAcceleration * dt};
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        if (speed > FlightTopSpeed) velocity = {velocity.x / speed * FlightTopSpeed, velocity.y / speed * FlightTopSpeed, velocity.z / speed * FlightTopSpeed};
        const engine::Vector3 at = t.LocalPosition();
        const float d2 = at.x * at.x + at.y * at.y + at.z * at.z;
        // Squared distance, so arrival means within 0.1 units of the icon.
        if (d2 <= 0.01f) {
            ScaleOutParticle(*img);
            // Later arrivals find the flag set and just fade out, so the count-up runs once per
            // Setup.
            if (!isGaugeProcessing_) {
                isGaugeProcessing_ = true;
                StartRoutine(GaugeProcess(gaugeBarData_.Before, gaugeBarData_.Maximum, gaugeBarData_.Added, CountDelay, CountDuration), "gauge");
            }
            co_return;
        }
        const float v2 = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
        // A step that would reach or pass the icon snaps to it. With 5 units left and a step of 6,
        // 25 > 36 fails, the particle lands on zero and the next frame sees it as arrived.
        if (d2 > v2)
            t.SetLocalPosition({at.x + velocity.x, at.y + velocity.y, at.z + velocity.z});
        else
            t.SetLocalPosition({0, 0, 0});
        co_await engine::NextFrame();
    }
}

void ItemClaimingPopup_Pieces::ScaleOutParticle(engine::Image& image) {
    // Tested before this image is added: the sound starts with the first fading particle, and
    // those that join while others fade share it.
    if (animatingParticles_.empty()) getSfx_ = engine::Ref<engine::AudioSource>(ClaimingReveal::PlaySfx(StackSfx, true));
    animatingParticles_.emplace_back(&image);
    tween::DOFade(image, 0, 1.0f).SetEase(tween::Ease::OutCubic);
    tween::DOScale(image.GetGameObject().GetTransform(), 0.5f, 1.0f).SetEase(tween::Ease::OutCubic);
    // The image leaves the fading list after 0.5 s, although its fade and shrink take a full
    // second.
    StartRoutine(UnfadeLater(engine::Ref<engine::Image>(&image)), "fade");
}

engine::Routine ItemClaimingPopup_Pieces::UnfadeLater(engine::Ref<engine::Image> image) {
    co_await engine::WaitForSeconds(0.5);
    std::erase_if(animatingParticles_, [&](const engine::Ref<engine::Image>& r) { return r.Get() == image.Get(); });
    // The last fading particle lets the stacking sound finish its current pass.
    if (animatingParticles_.empty())
        if (engine::AudioSource* source = getSfx_.Get()) source->loop = false;
}

// Shows the notice once the total reaches the maximum: with a maximum of 50, 49.5 leaves it as it
// was and 50 switches it on. For a pilot at the last level it is switched off instead.
void ItemClaimingPopup_Pieces::ShowNoticeFor(double total) {
    if (UpgradeNoticeText == nullptr || gaugeBarData_.Maximum <= 0) return;  // no step row: no notice
    if (total / gaugeBarData_.Maximum >= 1) UpgradeNoticeText->GetGameObject().SetActive(!(levelTested_ && atMax_));
}

engine::Routine ItemClaimingPopup_Pieces::GaugeProcess(std::int32_t startValue, std::int32_t maxValue, std::int32_t addValue, float delay,
                                                       float duration) {
    (void)maxValue;  // the notice reads the gauge's own maximum
    double time = 0;
    const std::int32_t final = startValue + addValue;
    // Measured when the count-up starts, so it covers the particles sprayed by then: 40 of them
    // hold the finished gauge for 2 s before Complete. Particles sprayed later don't lengthen it.
    const double tail = static_cast<double>(particles_.size()) * TailPerParticle;
    if (engine::Text* gauge = GaugeText()) gauge->SetText(std::to_string(startValue));
    co_await engine::WaitForSeconds(delay);
    while (time < duration) {
        const double progress = time / duration * addValue;
        // Halves round to the even number: with 10 at the start and 5 added, half-way progress is
        // 2.5, shown as 12. The notice gets the unrounded total.
        if (engine::Text* gauge = GaugeText())
            gauge->SetText(std::to_string(startValue + static_cast<std::int64_t>(rk::net::RoundHalfEven(progress))));
        ShowNoticeFor(progress + startValue);
        co_await engine::NextFrame();
        time += DeltaTime();
    }
    // The loop ends with progress still short of addValue, so the exact total is written here.
    if (engine::Text* gauge = GaugeText()) gauge->SetText(std::to_string(final));
    co_await engine::WaitForSeconds(tail);
    Complete();
}

// Returns the particles to the pool and empties both lists. It can be called repeatedly, and
// flights still running stop at the empty particles_.
void ItemClaimingPopup_Pieces::ReleaseParticleInstances() {
    ComponentObjectPool* pool = particlePool_.Get();
    for (auto& particle : particles_)
        if (engine::GameObject* go = particle.Get(); go && pool) pool->Release(go);
    particles_.clear();
    animatingParticles_.clear();
}

// The particles are children of the gauge icon, so they go back to the pool before the popup
// itself closes.
void ItemClaimingPopup_Pieces::OnClose() {
    ReleaseParticleInstances();
    StopStackSound();
    PopupBase::OnClose();
}

// Dropping the reference also makes a pending UnfadeLater find no source to change.
void ItemClaimingPopup_Pieces::StopStackSound() {
    if (engine::AudioSource* source = getSfx_.Get(); source && source->IsPlaying()) source->Stop();
    getSfx_.Reset();
}

// Puts the popup in its end state from any point of the reveal, so it writes each final value
// itself and doesn't rely on a tween or routine having finished.
void ItemClaimingPopup_Pieces::Complete() {
    ItemClaimingPopup::Complete();
    ReleaseParticleInstances();
    if (UnitLevelGroup) UnitLevelGroup->SetActive(true);
    if (engine::GameObject* icon = GaugeIcon()) tween::Manager::Global().Kill(tween::TargetKey(icon->GetTransform()));
    const std::int32_t total = gaugeBarData_.Before + gaugeBarData_.Added;
    if (engine::Text* gauge = GaugeText()) gauge->SetText(std::to_string(total));
    // The count-up's progress stays below the full gain, so a total that equals the maximum
    // exactly, such as 40 + 10 of 50, brings up the notice here.
    ShowNoticeFor(total);
    if (ItemGroup) ItemGroup->SetActive(true);
    if (ItemIconWhite) ItemIconWhite->SetAlpha(0);
    ClaimingReveal::Final(NameText.Get());
    ClaimingReveal::Final(SubNameText.Get());
    if (AmountTransform) AmountTransform->GetTransform().SetLocalScale({1, 1, 1});
    StopStackSound();
    IsSkippable = false;
    IsAnimationEnded = true;
}
