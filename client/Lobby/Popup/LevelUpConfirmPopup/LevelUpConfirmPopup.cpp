/*
 * Previews a pilot's next level and asks the server to carry it out. SetUnitLevelConfirmPopup
 * stores the pilot, key and cost that LevelUp later reads, then fills in level, health and both
 * skills as pairs of current and next values. The button leads to LevelUp, which either sends the
 * request or shows the currency tooltip, and OnReply handles the answer. The preview changes
 * nothing in the account.
 */
#include "client/Lobby/Popup/LevelUpConfirmPopup/LevelUpConfirmPopup.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/lockstep/FP.h"
#include "protocol/records/RecordAccess.h"
#include "sim/enums/EnumTraits.h"
#include "sim/enums/SimEnums.h"
#include "sim/flow/SharedHelpers.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// Gives an empty list when the table or the skill's rows are missing, so callers need no null
// check. The pointers refer to rows owned by the table and are meant for use right away.
std::vector<const SkillUITableRow*> UiRows(std::int32_t skillId) {
    std::vector<const SkillUITableRow*> out;
    const auto& table = Tables::SkillUI();
    if (const auto* rows = table ? table->GetBySkillId(skillId) : nullptr)
        for (const SkillUITableRow* row : *rows) out.push_back(row);
    return out;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Points each reference at the copy's own objects instead of the template's.
void LevelUpConfirmPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    CurrentLevelText = map.Remap(CurrentLevelText);
    NextLevelText = map.Remap(NextLevelText);
    CurrentHpText = map.Remap(CurrentHpText);
    NextHpText = map.Remap(NextHpText);
    Skill1NameText = map.Remap(Skill1NameText);
    Skill2NameText = map.Remap(Skill2NameText);
    Skill1Image = map.Remap(Skill1Image);
    Skill2Image = map.Remap(Skill2Image);
    Skill1 = map.Remap(Skill1);
    Skill2 = map.Remap(Skill2);
    currencyButton = map.Remap(currencyButton);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
}

void LevelUpConfirmPopup::OnStart() {
    if (CurrencyButton* button = currencyButton.Get())
        if (engine::Button* b = button->GetGameObject().GetComponent<engine::Button>()) {
            // The handler holds a Ref and not a bare this, so a click that arrives after the popup
            // is gone does nothing. Clearing first keeps one click from running LevelUp along with
            // an older handler.
            const engine::Ref<LevelUpConfirmPopup> self(this);
            b->onClick.Clear();
            b->onClick.Subscribe([self] {
                if (LevelUpConfirmPopup* p = self.Get()) p->LevelUp();
            });
        }
}

// Takes the first row of the level and tidies its first grade value. "+15" becomes "15", while
// "+1.5" or "15%" is not a whole number and comes back exactly as written, plus sign included. A
// row without grades gives an empty string, and a level without a row gives no value at all.
std::optional<std::string> LevelUpConfirmPopup::GetSkillValue(const std::vector<const SkillUITableRow*>& rows, std::int32_t level) {
    for (const SkillUITableRow* row : rows) {
        if (row->Level != level) continue;
        if (row->ValueGrade.empty()) return std::string();
        const std::string written(row->ValueGrade[0]);
        const char* begin = written.data();
        const char* end = begin + written.size();
        // from_chars does not accept a leading plus, so it is stepped over.
        if (begin != end && *begin == '+') ++begin;
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // Both checks are needed: the error code catches text that does not start with a number or
        // is too large for 64 bits, and the pointer catches characters left over after the digits.
        if (ec != std::errc{} || ptr != end) return written;
        return std::to_string(value);
    }
    return std::nullopt;
}

// Adds one value row to the container, with the first text for this level and the second for the
// next. The order of the texts inside the prefab decides which is which. When the next level has
// no row, as at the end of the table, its text is empty.
void LevelUpConfirmPopup::SetSkillValue(const std::vector<const SkillUITableRow*>& rows, engine::GameObject* container,
                                        std::int32_t level) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (container == nullptr || eng == nullptr) return;
    auto prefab = eng->GetResources().Load<engine::Prefab>(SkillValuePath);
    if (prefab == nullptr || prefab->Template() == nullptr) {
        rk::Log::Error("[LevelUpConfirmPopup.SetSkillValue] no value row at {}", SkillValuePath);
        return;
    }
    engine::GameObject& row = eng->Instantiate(*prefab->Template(), container);
    row.SetActive(true);
    const auto texts = row.GetComponentsInChildren<engine::Text>(true);
    if (texts.size() >= 1) texts[0]->SetText(GetSkillValue(rows, level).value_or(""));
    if (texts.size() >= 2) texts[1]->SetText(GetSkillValue(rows, level + 1).value_or(""));
    // Remembered so that the next setup can remove it.
    skillValues.emplace_back(&row);
}

// Fills one skill's icon, name and values. An unknown skill leaves the icon as it was and shows "
// :" without a name, yet its value row is still made, because the values come from a different
// table.
void LevelUpConfirmPopup::SetSkill(std::int32_t skillId, const engine::Ref<engine::Image>& image, const engine::Ref<engine::Text>& name,
                                   const engine::Ref<engine::GameObject>& container, std::int32_t level) {
    const auto& skills = Tables::Skill();
    const SkillTableRow* skill = skills ? skills->GetBySkillID(skillId) : nullptr;
    if (skill == nullptr) rk::Log::Warning("[LevelUpConfirmPopup.SetUnitLevelConfirmPopup] no skill row {}", skillId);
    if (skill != nullptr && AtlasManager::Exists())
        if (engine::Image* i = image.Get())
            i->SetSprite(AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_SkillIcon, std::string(skill->SkillThum)));
    SetText(name, (skill != nullptr ? Strings::Get(skill->SkillName) : std::string()) + " :");
    SetSkillValue(UiRows(skillId), container.Get(), level);
    // The value row was added just now, so the layout is rebuilt at once rather than showing its
    // old arrangement first.
    if (engine::GameObject* c = container.Get())
        if (engine::RectTransform* rect = c->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// Can be called again on the same popup: it hides the tooltip and removes the value rows of the
// previous pilot before filling in the new one. Without that, the rows would pile up in the skill
// containers.
void LevelUpConfirmPopup::SetUnitLevelConfirmPopup(std::int32_t id, const std::string& nftKeyId, std::int32_t cost) {
    pilotId = id;
    nftId = nftKeyId;
    upgradeCost = cost;
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get()) tooltip->GetGameObject().SetActive(false);
    for (auto& ref : skillValues)
        if (engine::GameObject* row = ref.Get()) GetEngine().Destroy(row);
    skillValues.clear();
    SessionData* session = Session();
    // The record is looked up by pilot and key together, so an ordinary pilot and a collectible
    // one with the same id keep separate levels.
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(pilotId, nftId) : std::nullopt;
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = nullptr;
    if (!record) {
        rk::Log::Warning("[LevelUpConfirmPopup.SetUnitLevelConfirmPopup] no record of pilot {} ({})", pilotId, nftId);
        return;
    }
    if (!pilots || !pilots->TryGetByUnitId(pilotId, row) || row == nullptr) {
        rk::Log::Warning("[LevelUpConfirmPopup.SetUnitLevelConfirmPopup] no pilot row {}", pilotId);
        return;
    }
    const std::int32_t lv = record->Lv;
    SetText(CurrentLevelText, std::to_string(lv));
    SetText(NextLevelText, std::to_string(lv + 1));
    // The growth per level is turned into the fixed-point form that the simulation's own health
    // formula takes. Calling that formula for lv and lv + 1 keeps the preview in line with it.
    const lockstep::FP rate = lockstep::FP::FromRaw(RealExtension::ToFP(row->HP_Lv));
    SetText(CurrentHpText, std::to_string(Sim::Utilities::CalculateHP(row->HP, rate, lv)));
    SetText(NextHpText, std::to_string(Sim::Utilities::CalculateHP(row->HP, rate, lv + 1)));
    if (CurrencyButton* button = currencyButton.Get()) button->Setup(static_cast<std::int32_t>(CurrencyType::Gold), upgradeCost);
    SetSkill(row->RakmoorSkill1, Skill1Image, Skill1NameText, Skill1, lv);
    SetSkill(row->RakmoorSkill2, Skill2Image, Skill2NameText, Skill2, lv);
}

// With enough gold it sends the pilot and key; the cost is not part of the request and serves just
// the check here and the button's label. Nothing is deducted on this side. Without enough gold, or
// without a session, it shows the tooltip instead.
void LevelUpConfirmPopup::LevelUp() {
    SessionData* session = Session();
    const bool enough = session != nullptr && session->Currency && session->Currency->HasEnough(CurrencyType::Gold, upgradeCost);
    if (enough) {
        rk::Log::Info("pilotId : {0}, nftId : {1}", pilotId, nftId);
        NetworkManager* net = NetworkManager::Instance();
        if (net == nullptr) return;
        C2G::PilotLevelUpReq req;
        req.pilotMasterID = pilotId;
        req.nftKeyId = nftId;
        // The reply handler is passed without an instance and touches no member of the popup, so
        // it does not need the popup to be open still.
        NetworkManagerExtensions::SendWithBlocking<C2G::PilotLevelUpRes>(*net, req, &LevelUpConfirmPopup::OnReply);
        return;
    }
    TooltipCurrency* tooltip = CurrencyTooltip.Get();
    // A tooltip that is already up is left alone, so repeated clicks do not restart it.
    if (tooltip == nullptr || tooltip->GetGameObject().ActiveSelf()) return;
    // The tooltip learns its popup before it becomes active.
    tooltip->SetCurrentPopup(this);
    tooltip->GetGameObject().SetActive(true);
}

// A failed request is logged and ends here. On success it sends the analytics entry, if that
// manager exists, and may then play the reward sequence.
void LevelUpConfirmPopup::OnReply(const C2G::PilotLevelUpRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Info("{0}", rk::EnumToString(res.errorCode));
        return;
    }
    // A part absent from the reply is read as a default record, which spares null checks below.
    const PilotBaseInfo& base = rk::proto::OrDefault(res.pilotBaseInfo);
    if (PelkManager* pelk = PelkManager::Instance())
        pelk->SendAnalyticsLog({{"category", std::string("pub_levelup_log")},
                                {"level_up_type", Lower(std::string(rk::EnumName(static_cast<Sim::PilotType>(base.PilotMasterID))))}});
    const C2G::PNftPilotInfo& nft = rk::proto::OrDefault(res.nftPilotInfo);
    // The reward sequence plays when the reply carries no collectible pilot, so its id reads 0,
    // and the new level is 1. A rise from 4 to 5 therefore plays nothing here.
    if (nft.pilotMasterId == 0 && base.Level == 1)
        SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas));
}
