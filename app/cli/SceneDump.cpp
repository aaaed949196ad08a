// The driver's view of the screen: the scene tree and the sounds started, as JSON.
#include "SceneDump.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace hexmerge::cli {
namespace {

// Three decimals: layout units and colour channels need no more, and floats print short.
double Rounded(float value) {
    // The arithmetic is done in double so the result is the double nearest the three-decimal
    // value: 0.1f widens to about 0.1000000015, rounds to 100 thousandths and is written as 0.1.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

nlohmann::ordered_json Colour(engine::Color color) {
    return {Rounded(color.r), Rounded(color.g), Rounded(color.b), Rounded(color.a)};
}

void AddWidgets(const engine::GameObject& object, nlohmann::ordered_json& node) {
    if (const auto* text = object.GetComponent<engine::Text>()) {
        node["text"] = text->text;
        node["textColour"] = Colour(text->color);
    }
    if (const auto* image = object.GetComponent<engine::Image>()) {
        // An Image without a sprite writes null, while an object without an Image has no "sprite"
        // key at all, so a reader can tell the two apart.
        node["sprite"] = image->sprite != nullptr ? nlohmann::ordered_json(image->sprite->path)
                                                  : nlohmann::ordered_json(nullptr);
        node["colour"] = Colour(image->color);
    }
    if (const auto* group = object.GetComponent<engine::CanvasGroup>()) {
        node["alpha"] = Rounded(group->alpha);
    }
}

// Recurses depth first, so a node holds its whole subtree under "children", in child order.
// Inactive objects are dumped with their children too; whether an object is really visible
// therefore depends on the flags of the nodes above it as well as its own.
nlohmann::ordered_json DumpObject(const engine::GameObject& object, int sibling) {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node["name"] = object.name();
    node["active"] = object.activeSelf();
    node["sibling"] = sibling;
    const engine::Vec2 position = object.anchoredPosition();
    node["position"] = {Rounded(position.x), Rounded(position.y)};
    node["scale"] = Rounded(object.localScale());
    AddWidgets(object, node);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (int i = 0; i < object.childCount(); ++i) {
        children.push_back(DumpObject(*object.child(i), i));
    }
    node["children"] = std::move(children);
    return node;
}

}  // namespace

nlohmann::ordered_json DumpScene() {
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    const auto& all = engine::Scene::Roots();
    for (std::size_t i = 0; i < all.size(); ++i) {
        roots.push_back(DumpObject(*all[i], static_cast<int>(i)));
    }
    nlohmann::ordered_json scene = nlohmann::ordered_json::object();
    scene["scene"] = std::move(roots);
    return scene;
}

nlohmann::ordered_json DumpSounds(std::uint64_t* seen) {
    nlohmann::ordered_json started = nlohmann::ordered_json::array();
    std::uint64_t missed = 0;
    // Without a headless backend the list stays empty, missed stays 0 and *seen is left where it
    // was.
    if (const auto* backend = engine::HeadlessAudioBackend::Installed()) {
        const engine::AudioRecord& record = backend->Record();
        // number is the event number of the event in hand. It is advanced in the first operand of
        // the condition below, so events that are not reported count too. With events 5 to 9 kept
        // and *seen at 3, missed is 2 and reporting starts at 5; with *seen at 7, missed is 0 and
        // events 5 and 6 are passed over.
        std::uint64_t number = record.FirstKept();
        missed = *seen < number ? number - *seen : 0;
        for (const engine::AudioEvent& event : record.Kept()) {
            // A play without a clip is silence: nothing started.
            if (number++ >= *seen && event.kind == engine::AudioEvent::Kind::Play &&
                !event.clip.empty()) {
                started.push_back(
                    {{"clip", event.clip},
                     {"kind", event.player == AudioManager::kMusicPlayer ? "music" : "effect"},
                     {"loop", event.loop}});
            }
        }
        *seen = record.Total();
    }
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    sounds["sounds"] = std::move(started);
    sounds["missed"] = missed;
    return sounds;
}

}  // namespace hexmerge::cli
