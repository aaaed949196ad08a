// The page's preferences store: the whole store in one key of the browser's local storage.
#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <optional>

// Local storage answers synchronously, so a commit is stored when the call returns. A read sets
// `*failed` when the browser would not answer; the text is then its reason.
// clang-format off
EM_JS(char*, hm_storage_read, (const char* key, int* failed), {
    const answer = HexmergeStorage.read(UTF8ToString(key));
    HEAP32[failed >> 2] = answer.error === null ? 0 : 1;
    if (answer.error !== null) return allocateUTF8(answer.error);
    return answer.value === null ? 0 : allocateUTF8(answer.value);
});
EM_JS(char*, hm_storage_write, (const char* key, const char* text), {
    const error = HexmergeStorage.write(UTF8ToString(key), UTF8ToString(text));
    return error === null ? 0 : allocateUTF8(error);
});
// clang-format on

namespace engine::web {
namespace {

// Takes over a string the page allocated.
std::optional<std::string> Adopt(char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string adopted(text);
    std::free(text);
    return adopted;
}

class LocalStorageSlot final : public StorageSlot {
public:
    explicit LocalStorageSlot(std::string key) : m_key(std::move(key)) {}

    bool Read(std::optional<std::string>* text, std::string* error) override {
        int failed = 0;
        std::optional<std::string> answer = Adopt(hm_storage_read(m_key.c_str(), &failed));
        if (failed != 0) {
            *error = answer.value_or("no reason given");
            return false;
        }
        *text = std::move(answer);
        return true;
    }

    bool Write(const std::string& text, std::string* error) override {
        if (auto refused = Adopt(hm_storage_write(m_key.c_str(), text.c_str()))) {
            *error = "the browser refused to store it (" + *refused + ")";
            return false;
        }
        return true;
    }

    // Never over an earlier copy: a second damaged save in the same second gets "-2", ...
    std::optional<std::string> KeepAside(const std::string& text, std::string* error) override {
        const std::string base = m_key + ".damaged-" + std::to_string(std::time(nullptr));
        std::string aside = base;
        for (int n = 2; Taken(aside); ++n) {
            aside = base + "-" + std::to_string(n);
        }
        if (auto refused = Adopt(hm_storage_write(aside.c_str(), text.c_str()))) {
            *error = "the browser refused to store a copy (" + *refused + ")";
            return std::nullopt;
        }
        return "local storage key " + aside;
    }

    std::string Describe() const override { return "local storage key " + m_key; }

private:
    // A key that cannot be read counts as taken, so nothing is written over it.
    static bool Taken(const std::string& key) {
        int failed = 0;
        const std::optional<std::string> held = Adopt(hm_storage_read(key.c_str(), &failed));
        return failed != 0 || held.has_value();
    }

    std::string m_key;
};

}  // namespace

SlotOpening OpenBrowserPreferences(const std::string& key) {
    return OpenSlotPreferences(std::make_unique<LocalStorageSlot>(key));
}

}  // namespace engine::web
