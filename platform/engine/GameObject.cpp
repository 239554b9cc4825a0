#include "platform/engine/GameObject.h"

#include "platform/engine/Rendering.h"

#include <map>
#include <mutex>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define RK_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_HAS_ASAN 1
#endif
#endif
#if defined(RK_HAS_ASAN)
#include <sanitizer/asan_interface.h>
#define RK_ASAN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define RK_ASAN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define RK_ASAN_POISON(p, n) ((void)(p), (void)(n))
#define RK_ASAN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> gNextId{1};

// The block that the last Object::operator new of this thread handed out, until the object
// made in it takes its token (a by-value argument of that `new` may make objects of its own
// first: they lie outside the block and make their own tokens).
struct PendingBlock {
    std::uintptr_t body = 0;
    std::size_t size = 0;
};
thread_local PendingBlock tPending;

LifeToken* HeadOf(void* body) { return reinterpret_cast<LifeToken*>(static_cast<char*>(body) - sizeof(LifeToken)); }

// An object's block starts on a cache line, so that a handle's test (the token) and the object's
// first fields (the ones the frame reads most) share one line.
constexpr std::align_val_t kBlockAlignment{64};
}  // namespace

void LifeToken::Free(LifeToken* token) noexcept {
    if (!token->inBlock) {
        delete token;
        return;
    }
    char* body = reinterpret_cast<char*>(token) + sizeof(LifeToken);
    RK_ASAN_UNPOISON(body, token->bodySize);
    token->~LifeToken();
    ::operator delete(static_cast<void*>(token), kBlockAlignment);
}

// Not inlined where they are defined: the compiler would then pair the inner ::operator new
// with this class's operator delete and warn of a mismatch.
[[gnu::noinline]] void* Object::operator new(std::size_t size) {
    static_assert(sizeof(LifeToken) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0, "the object after the token stays aligned");
    void* raw = ::operator new(sizeof(LifeToken) + size, kBlockAlignment);
    auto* token = new (raw) LifeToken();
    token->inBlock = true;
    token->bodySize = static_cast<std::uint32_t>(size);
    char* body = static_cast<char*>(raw) + sizeof(LifeToken);
    tPending = {reinterpret_cast<std::uintptr_t>(body), size};
    return body;
}

[[gnu::noinline]] void Object::operator delete(void* body) noexcept {
    if (!body) return;
    LifeToken* token = HeadOf(body);
    if (tPending.body == reinterpret_cast<std::uintptr_t>(body)) tPending = {};
    token->alive = false;
    // Handles still read the token: the object's bytes are dead from here on.
    if (token->refs.load(std::memory_order_acquire) > 1) RK_ASAN_POISON(body, token->bodySize);
    token->Release();
}

Object::Object() : id_(gNextId++) {
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    if (tPending.body != 0 && self >= tPending.body && self < tPending.body + tPending.size) {
        token_ = HeadOf(reinterpret_cast<void*>(tPending.body));
        tPending = {};
    } else {
        token_ = new LifeToken();
    }
}
Object::Object(CopyTag) : Object() {}
Object::~Object() {
    token_->alive = false;
    // A token in the object's block is released with the block (operator delete).
    if (!token_->inBlock) token_->Release();
}

GameObject::GameObject(Engine& engine, std::string name, int scene)
    : engine_(&engine), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::BeginWalk() const { ++engine_->busy_; }

void GameObject::EndWalk() const {
    Engine& engine = *engine_;  // this object may be freed below
    if (--engine.busy_ == 0) {
        engine.CompactLists();
        engine.FreeGraveyard();
    }
}

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

GameObject& GameObject::CreateChild(std::string name) {
    Engine::BusyScope busy(*engine_);
    GameObject& child = engine_->NewObject(std::move(name), scene_, this);
    engine_->RefreshActive(child);
    return child;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->RefreshActive(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Everything under the object keeps world values worked out under the old parent: marked
    // before the move, so that what the move's own hooks read is worked out anew.
    if (parent != parent_) transform_->MarkWorldChanged();
    engine_->SetParent(*this, parent, worldPositionStays);
}

std::size_t GameObject::SiblingCount() const {
    auto* list = engine_->SiblingList(const_cast<GameObject&>(*this));
    return list ? list->size() : 1;
}

int GameObject::GetSiblingIndex() const {
    auto* list = engine_->SiblingList(const_cast<GameObject&>(*this));
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = engine_->SiblingList(*this);
    if (!list || list->empty()) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    if (index < 0) index = 0;
    if (static_cast<std::size_t>(index) > list->size()) index = static_cast<int>(list->size());
    list->insert(list->begin() + index, this);
    LayoutMarks::Mark(*this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

GameObject& GameObject::Root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return *g;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0 to 31");
    layer_ = layer;
}

namespace {
void SetLayerOf(GameObject& go, int layer, bool skipParticles) {
    if (!skipParticles || !go.GetComponent<ParticleSystem>()) go.SetLayer(layer);
    Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) SetLayerOf(t.GetChild(i)->GetGameObject(), layer, skipParticles);
}
}  // namespace

void GameObject::SetLayerRecursively(int layer) { SetLayerOf(*this, layer, false); }
void GameObject::SetLayerRecursivelyExceptParticles(int layer) { SetLayerOf(*this, layer, true); }

Scene GameObject::GetScene() const { return scene_ == 0 ? Scene() : Scene(engine_, scene_); }

bool GameObject::IsPersistent() const {
    const auto* s = engine_->FindScene(scene_);
    return s && s->persistent;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner) {
    if (destroyed_) throw std::logic_error("cannot add a component to a destroyed object");
    c->gameObject_ = this;
    c->objectTransform_ = transform_;
    c->objectEngine_ = engine_;
    c->cloner_ = cloner;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (activeInHierarchy_) {
        Engine::BusyScope busy(*engine_);
        engine_->ActivateComponent(ref);
    }
}

// ---- layers -------------------------------------------------------------------------------------

namespace {
std::mutex gLayerMutex;
std::map<int, std::string>& LayerNames() {
    static std::map<int, std::string> names{{0, "Default"}, {8, "Character"}, {9, "Projectile"}, {10, "Effect"}};
    return names;
}
}  // namespace

namespace Layers {
void Register(int layer, std::string name) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0 to 31");
    std::lock_guard lock(gLayerMutex);
    LayerNames()[layer] = std::move(name);
}
int NameToLayer(std::string_view name) {
    std::lock_guard lock(gLayerMutex);
    for (auto& [layer, n] : LayerNames())
        if (n == name) return layer;
    return -1;
}
std::string LayerToName(int layer) {
    std::lock_guard lock(gLayerMutex);
    auto it = LayerNames().find(layer);
    return it == LayerNames().end() ? std::string() : it->second;
}
}  // namespace Layers

}  // namespace engine
