// Tests of how the window tells a graphics processor from a rasterizer on the processor.
#include "engine/window/RendererPick.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/window/WindowFrontEnd.h"

namespace engine::window {
namespace {

TEST(RendererPickTest, MesasProcessorRasterizersAreToldFromGraphicsProcessors) {
    struct Case {
        const char* glRenderer;
        bool onProcessor;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"virgl (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProcessorRasterizer(c.glRenderer), c.onProcessor) << c.glRenderer;
    }
}

TEST(RendererPickTest, ADisplayWithoutAServerIsNotJudged) {
    EXPECT_FALSE(DisplayLacksDirectRendering(nullptr));
}

// The dummy driver has no OpenGL: asking for the accelerated renderer still opens a window that
// draws, with the software one.
TEST(RendererPickTest, EveryChoiceOpensAWindowThatDraws) {
    for (const RendererChoice choice :
         {RendererChoice::Automatic, RendererChoice::Software, RendererChoice::Accelerated}) {
        WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.holdFrameRate = false;
        options.renderer = choice;
        std::string error;
        auto window = WindowFrontEnd::Open(options, &error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_STREQ(window->RendererName(), "software");
        window->Redraw();
        EXPECT_EQ(window->LastFrame().width, 540);
    }
}

}  // namespace
}  // namespace engine::window
