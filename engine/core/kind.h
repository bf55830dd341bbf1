#pragma once
// [SECTION] Kinds
// Every entity kind is a C++ class derived from zk::Instance (directly or
// through another kind). The registry knows each kind's name and parent, so a
// test for a kind includes every kind derived from it, and rooms can create
// kinds by name. Register a kind once, in its .cpp file:
//
//     ZK_KIND(objEn0, objEnP);        // class objEn0 : public objEnP
//     ZK_KIND_ROOT(objWall);          // class objWall : public zk::Instance
//
// A kind may describe contact reactions in a static member:
//
//     static void describe(zk::KindSetup<objPlayer>& k) {
//         k.contact<objCore>(&objPlayer::touch_core);
//     }
//
// Registration only records names; `KindRegistry::finalize()` (run once when
// the first World is made) resolves parents and contact targets and gives
// every kind its index, in name order, so indices never depend on the order
// in which static initialisers ran.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zk {

class Instance;
class Kind;

using ContactFn = std::function<void(Instance& self, Instance& other)>;

// [SECTION] Messages
// A message is a plain struct that the layer sending it declares once (see
// core/messages.h); a kind lists the messages it answers in its describe():
//
//     k.answer<ScreenShake>(&objUI::on_screen_shake);  // void (ScreenShake&)
//
// World::send runs one instance's answer, World::broadcast the answer of
// every instance whose kind answers, in creation order. A derived kind
// inherits the answers it does not give itself. This is how a kind reaches
// kinds of layers above its own without naming them.
using MessageFn = std::function<void(Instance& self, void* message)>;
int next_message_index();
template <class M>
int message_index() {
    static const int index = next_message_index();
    return index;
}

// [SECTION] Roles
// A role is a part a lower layer needs filled by a kind it cannot name: the
// hero makes "the HUD", a fallen hero "the game-over screen". The role is a
// type the lower layer declares (ZK_ROLE, as in core/messages.h); the kind that
// plays it says so where it registers:
//
//     ZK_KIND(objUI, ...); ZK_KIND_PLAYS(objUI, RoleHud);
//
// role_kind<RoleHud>() is then that kind, or null while no kind plays it
// (a test makes sure every declared role is played).
struct RoleInfo {
    std::string role;       // the role type's name
    std::string kind_name;  // the kind playing it, "" if none yet
};
std::vector<RoleInfo>& role_table();
int declare_role(const char* role_name);

struct ContactRule {
    std::string other_name;
    const Kind* other = nullptr;  // resolved by finalize()
    ContactFn fn;
};

class Kind {
  public:
    std::string name;
    std::string parent_name;  // empty for a root kind
    const Kind* parent = nullptr;
    int index = -1;  // position in name order, after finalize()
    std::function<std::unique_ptr<Instance>()> factory;
    // Contact rules declared by this kind itself; `contacts` (below) also holds
    // the inherited ones that it does not replace.
    std::vector<ContactRule> own_contacts;
    std::vector<ContactRule> contacts;
    std::vector<const Kind*> lineage;  // this kind, its parent, ... the root
    // Answers by message index: the kind's own, and with inherited ones after
    // finalize() (an empty function where the kind has none).
    std::vector<MessageFn> own_answers;
    std::vector<MessageFn> answers;
    const MessageFn* answer(int message) const {
        return message >= 0 && message < int(answers.size()) && answers[size_t(message)]
                   ? &answers[size_t(message)]
                   : nullptr;
    }

    // Which of the frame's per-instance steps this kind's class has of its
    // own (or from a base between it and Instance); a step it lacks does
    // nothing, so the frame skips it without reading the instance.
    bool has_begin_step = true;
    bool has_step = true;
    bool has_end_step = true;

    // True if this kind is `other` or derives from it.
    bool is_a(const Kind* other) const {
        if (!other) return false;
        return other->index < int(ancestor_bits_.size() * 64) &&
               (ancestor_bits_[other->index >> 6] >> (other->index & 63)) & 1u;
    }

  private:
    friend class KindRegistry;
    std::vector<uint64_t> ancestor_bits_;
};

class KindRegistry {
  public:
    static KindRegistry& global();

    // Records a kind; duplicate names are a programmer error.
    Kind& add(std::string name, std::string parent_name,
              std::function<std::unique_ptr<Instance>()> factory);

    // Resolves parents and contact targets; safe to call more than once
    // (kinds registered later are picked up by the next call).
    void finalize();

    const Kind* find(std::string_view name) const;
    // Every kind in name order.
    const std::vector<Kind*>& all() const { return sorted_; }
    bool finalized() const { return finalized_; }
    // Contact rules whose target kind is not registered (they never fire).
    const std::vector<std::string>& unresolved() const { return unresolved_; }

  private:
    std::vector<std::string> unresolved_;
    std::vector<std::unique_ptr<Kind>> kinds_;
    std::vector<Kind*> sorted_;
    bool finalized_ = false;
};

// Typed access to a kind's descriptor: `kind_of<objCore>()`.
template <class T>
const Kind* kind_of() {
    return T::zk_kind_descriptor();
}

template <class T>
class KindSetup {
  public:
    explicit KindSetup(Kind& k) : kind_(k) {}

    // Every frame an instance of T overlaps an instance of Other (or of a kind
    // derived from it), `fn` runs on the T instance with the other one.
    // `fn` may take Other or any base of it.
    template <class Other, class Arg>
    requires std::is_base_of_v<Arg, Other> KindSetup& contact(void (T::*fn)(Arg&),
                                                              const char* other_name = nullptr) {
        ContactRule rule;
        if (other_name) {
            rule.other_name = other_name;
        } else if constexpr (requires { Other::zk_kind_name(); }) {
            rule.other_name = Other::zk_kind_name();
        }
        rule.fn = [fn](Instance& self, Instance& other) {
            (static_cast<T&>(self).*fn)(static_cast<Other&>(other));
        };
        kind_.own_contacts.push_back(std::move(rule));
        return *this;
    }

    // Instances of T answer messages of type M with `fn`.
    template <class M>
    KindSetup& answer(void (T::*fn)(M&)) {
        const int i = message_index<M>();
        if (int(kind_.own_answers.size()) <= i) kind_.own_answers.resize(size_t(i) + 1);
        kind_.own_answers[size_t(i)] = [fn](Instance& self, void* m) {
            (static_cast<T&>(self).*fn)(*static_cast<M*>(m));
        };
        return *this;
    }

    Kind& kind() { return kind_; }

  private:
    Kind& kind_;
};

// The kind playing a role; null while none does.
template <class Role>
const Kind* role_kind() {
    const RoleInfo& r = role_table()[size_t(Role::role_index())];
    return r.kind_name.empty() ? nullptr : KindRegistry::global().find(r.kind_name);
}
bool play_role(int role_index, const char* kind_name);

namespace detail {
template <class T>
concept HasDescribe = requires(KindSetup<T>& s) {
    T::describe(s);
};

// True when T's step is Instance's own (which does nothing): the member's
// type names the class that declares it. A step T cannot be asked about
// from here (declared private) counts as its own.
template <class T>
constexpr bool keeps_begin_step = requires {
    requires std::is_same_v<decltype(&T::on_begin_step), void (Instance::*)()>;
};
template <class T>
constexpr bool keeps_step = requires {
    requires std::is_same_v<decltype(&T::on_step), void (Instance::*)()>;
};
template <class T>
constexpr bool keeps_end_step = requires {
    requires std::is_same_v<decltype(&T::on_end_step), void (Instance::*)()>;
};

template <class T>
Kind& register_kind(const char* name, const char* parent) {
    Kind& k = KindRegistry::global().add(
        name, parent ? parent : "",
        []() -> std::unique_ptr<Instance> { return std::make_unique<T>(); });
    k.has_begin_step = !keeps_begin_step<T>;
    k.has_step = !keeps_step<T>;
    k.has_end_step = !keeps_end_step<T>;
    if constexpr (HasDescribe<T>) {
        KindSetup<T> setup(k);
        T::describe(setup);
    }
    return k;
}
}  // namespace detail

}  // namespace zk

// Inside the class body: gives the class its kind descriptor.
#define ZK_KIND_BODY(Name)                                                     \
  public:                                                                      \
    static const char* zk_kind_name() {                                        \
        return #Name;                                                          \
    }                                                                          \
    static const ::zk::Kind* zk_kind_descriptor() {                            \
        static const ::zk::Kind* k = ::zk::KindRegistry::global().find(#Name); \
        return k;                                                              \
    }                                                                          \
    /* a copy of this instance, for saving and restoring the game state */     \
    std::unique_ptr<::zk::Instance> zk_clone() const override {                \
        return std::make_unique<Name>(*this);                                  \
    }                                                                          \
                                                                               \
  private:

#define ZK_KIND(Name, Parent)                                                           \
    static_assert(std::is_base_of_v<Parent, Name>, #Name " must derive from " #Parent); \
    [[maybe_unused]] static ::zk::Kind& zk_kind_reg_##Name =                            \
        ::zk::detail::register_kind<Name>(#Name, #Parent)

// Declares a role type (in the layer that needs it filled). Every role a
// linked header declares is in role_table() from the start, played or not.
#define ZK_ROLE(Role)                                        \
    struct Role {                                            \
        static int role_index() {                            \
            static const int i = ::zk::declare_role(#Role);  \
            return i;                                        \
        }                                                    \
        inline static const int zk_declared_ = role_index(); \
    }

// Says that kind Name plays Role (beside its ZK_KIND).
#define ZK_KIND_PLAYS(Name, Role)                                \
    [[maybe_unused]] static const bool zk_role_##Name##_##Role = \
        ::zk::play_role(Role::role_index(), #Name)

#define ZK_KIND_ROOT(Name)                                                                \
    static_assert(std::is_base_of_v<::zk::Instance, Name>, #Name " must be an Instance"); \
    [[maybe_unused]] static ::zk::Kind& zk_kind_reg_##Name =                              \
        ::zk::detail::register_kind<Name>(#Name, nullptr)
