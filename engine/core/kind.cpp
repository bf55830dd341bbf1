#include "engine/core/kind.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace zk {

KindRegistry& KindRegistry::global() {
    static KindRegistry r;
    return r;
}

Kind& KindRegistry::add(std::string name, std::string parent_name,
                        std::function<std::unique_ptr<Instance>()> factory) {
    for (auto& k : kinds_) {
        if (k->name == name) {
            std::fprintf(stderr, "kind %s registered twice\n", name.c_str());
            std::abort();
        }
    }
    if (parent_name == "Instance" || parent_name == "zk::Instance") parent_name.clear();
    auto k = std::make_unique<Kind>();
    k->name = std::move(name);
    k->parent_name = std::move(parent_name);
    k->factory = std::move(factory);
    kinds_.push_back(std::move(k));
    finalized_ = false;
    return *kinds_.back();
}

const Kind* KindRegistry::find(std::string_view name) const {
    // Before finalize() the sorted list may be stale; fall back to a scan.
    if (finalized_) {
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                                   [](const Kind* k, std::string_view n) { return k->name < n; });
        return it != sorted_.end() && (*it)->name == name ? *it : nullptr;
    }
    for (auto& k : kinds_)
        if (k->name == name) return k.get();
    return nullptr;
}

int next_message_index() {
    static int next = 0;
    return next++;
}

std::vector<RoleInfo>& role_table() {
    static std::vector<RoleInfo> roles;
    return roles;
}

int declare_role(const char* role_name) {
    auto& t = role_table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].role == role_name) return int(i);
    t.push_back({role_name, ""});
    return int(t.size()) - 1;
}

bool play_role(int role_index, const char* kind_name) {
    RoleInfo& r = role_table()[size_t(role_index)];
    // Two kinds claiming one role is a programmer error.
    assert(r.kind_name.empty() || r.kind_name == kind_name);
    r.kind_name = kind_name;
    return true;
}

void KindRegistry::finalize() {
    if (finalized_) return;
    sorted_.clear();
    unresolved_.clear();
    for (auto& k : kinds_)
        sorted_.push_back(k.get());
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Kind* a, const Kind* b) { return a->name < b->name; });
    for (size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i]->index = int(i);
    finalized_ = true;  // find() may use the sorted list from here on

    for (Kind* k : sorted_) {
        k->parent = nullptr;
        if (!k->parent_name.empty()) {
            k->parent = find(k->parent_name);
            if (!k->parent) {
                std::fprintf(stderr, "kind %s: parent %s is not registered\n", k->name.c_str(),
                             k->parent_name.c_str());
                std::abort();
            }
        }
    }
    size_t words = (sorted_.size() + 63) / 64;
    for (Kind* k : sorted_) {
        k->lineage.clear();
        k->ancestor_bits_.assign(words, 0);
        for (const Kind* a = k; a; a = a->parent) {
            k->lineage.push_back(a);
            k->ancestor_bits_[a->index >> 6] |= uint64_t(1) << (a->index & 63);
            assert(k->lineage.size() < 64 && "kind cycle");
        }
    }
    // Answers: the root's first, each descendant overriding its own.
    for (Kind* k : sorted_) {
        k->answers.clear();
        for (auto a = k->lineage.rbegin(); a != k->lineage.rend(); ++a) {
            const auto& own = (*a)->own_answers;
            if (k->answers.size() < own.size()) k->answers.resize(own.size());
            for (size_t i = 0; i < own.size(); ++i)
                if (own[i]) k->answers[i] = own[i];
        }
    }
    // Contact rules: a kind's own rules, then its ancestors' rules for target
    // kinds it does not react to itself (a derived kind replaces, never doubles).
    for (Kind* k : sorted_) {
        k->contacts.clear();
        for (const Kind* a : k->lineage) {
            for (const ContactRule& r : a->own_contacts) {
                bool replaced =
                    std::any_of(k->contacts.begin(), k->contacts.end(),
                                [&](const ContactRule& c) { return c.other_name == r.other_name; });
                if (replaced) continue;
                ContactRule copy = r;
                copy.other = find(r.other_name);
                if (!copy.other) {
                    // A reaction to a kind this build does not have (yet) can
                    // never fire; note it for whoever is looking, once.
                    if (!r.other_name.empty())
                        unresolved_.push_back(k->name + " reacts to unknown kind " + r.other_name);
                    continue;
                }
                k->contacts.push_back(std::move(copy));
            }
        }
    }
}

}  // namespace zk
