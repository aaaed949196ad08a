// The slot through which the rules reach the installed skill caster.
#include "rules/SkillCaster.h"

namespace hexmerge {
namespace {
std::function<SkillCaster*()>& Provider() {
    static std::function<SkillCaster*()> provider;
    return provider;
}
}  // namespace

SkillCaster* SkillCaster::Current() {
    const auto& provider = Provider();
    return provider ? provider() : nullptr;
}

void SkillCaster::Install(std::function<SkillCaster*()> provider) {
    Provider() = std::move(provider);
}

}  // namespace hexmerge
