#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast list of callables. Firing calls every subscriber synchronously, in subscription
// order; a subscriber may subscribe or unsubscribe others while the event fires (the change takes
// effect from the next firing, except that an unsubscribed callable is not called any more).
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++m_lastToken;
        m_handlers.push_back({token, std::move(handler)});
        return token;
    }

    void Remove(Token token) {
        for (auto& entry : m_handlers) {
            if (entry.token == token) {
                entry.token = 0;
            }
        }
        m_dirty = true;
    }

    void Clear() {
        for (auto& entry : m_handlers) {
            entry.token = 0;
        }
        m_dirty = true;
    }

    bool Empty() const {
        for (const auto& entry : m_handlers) {
            if (entry.token != 0) {
                return false;
            }
        }
        return true;
    }

    void Fire(Args... args) {
        ++m_firing;
        const std::size_t count = m_handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_handlers[i].token != 0) {
                // Copy: the handler may add subscribers, which can reallocate the list.
                Handler handler = m_handlers[i].handler;
                handler(args...);
            }
        }
        --m_firing;
        if (m_firing == 0 && m_dirty) {
            std::erase_if(m_handlers, [](const Entry& e) { return e.token == 0; });
            m_dirty = false;
        }
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    Token m_lastToken = 0;
    int m_firing = 0;
    bool m_dirty = false;
};

}  // namespace engine
