// UI cost per frame with 500 elements on one canvas (100 rows of a panel holding a button with a
// label, an icon and a counter): the layout pass, the layout plus a hit test at the point that
// has to look through every element, a whole engine frame delivering a touch, and building the
// draw list (vertices for the renderer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace {

std::string Scene(int rows) {
    std::string children;
    for (int i = 0; i < rows; ++i) {
        std::string y = std::to_string(-10 - (i % 25) * 28), x = std::to_string(10 + (i / 25) * 310);
        children += std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
                    R"(", "rect": {"anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [)" + x + ", " + y + R"(], "size": [300, 26]},
            "components": [{"type": "Image", "sprite": "ui/panel", "color": [0, 0, 0, 0.5], "raycastTarget": false}], "children": [
              {"name": "Button", "rect": {"anchor": [1, 0.5], "pivot": [1, 0.5], "size": [90, 22]},
               "components": [{"type": "Image", "sprite": "ui/button"}, {"type": "Button"}],
               "children": [{"name": "Label", "components": [{"type": "Text", "text": "Go", "fontSize": 16}]}]},
              {"name": "Icon", "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5], "size": [22, 22]},
               "components": [{"type": "Image", "sprite": "ui/circle"}]},
              {"name": "Count", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-130, 0]},
               "components": [{"type": "Text", "text": ")" + std::to_string(i * 7) + R"( / 30", "fontSize": 18, "alignment": "MiddleLeft"}]}]})";
    }
    return R"({"scene": "Bench", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
}

struct World {
    std::unique_ptr<tv::Engine> engine;
    tv::UiSystem* ui = nullptr;
    World() {
        tv::Log::SetConsole(false);
        engine = std::make_unique<tv::Engine>();
        tv::SceneFile::LoadFromText(Scene(100), "bench");
        ui = &engine->GetSystem<tv::UiSystem>();
        engine->Frame(1.0 / 60.0);
    }
};

void Elements(benchmark::State& state, const World& w) {
    state.counters["elements"] = static_cast<double>(w.ui->Layout().elements.size() - 1);  // less the canvas
}

void BM_UiLayout(benchmark::State& state) {
    World w;
    for (auto _ : state) benchmark::DoNotOptimize(w.ui->Layout().elements.data());
    Elements(state, w);
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    World w;
    // Empty space at the bottom right: every element is tested and none is hit.
    for (auto _ : state) benchmark::DoNotOptimize(w.ui->Raycast({1270, 5}));
    Elements(state, w);
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithTouch(benchmark::State& state) {
    World w;
    bool down = false;
    for (auto _ : state) {
        // A finger going down and up on the first row's button, one event a frame.
        tv::Input::QueueTouch(1, down ? tv::TouchPhase::Ended : tv::TouchPhase::Began, {260, 697});
        down = !down;
        w.engine->Frame(1.0 / 60.0);
    }
    Elements(state, w);
}
BENCHMARK(BM_UiFrameWithTouch)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    World w;
    tv::UiDrawList list;
    list.Build(w.ui->Layout());  // glyphs and sprites into the atlas once
    std::size_t vertices = 0;
    for (auto _ : state) vertices = list.Build(w.ui->Layout()).vertices.size();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["batches"] = static_cast<double>(list.data().batches.size());
    Elements(state, w);
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
