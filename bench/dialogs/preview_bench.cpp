// One design edit in the stamp property window to its updated preview: the working copy pushed
// into the shared engine, the seal control drawing the BMP into the stamp folder, the window
// showing it. Target under 20 ms, so the preview follows a dragged slider.
#include "dialogs/frmPropertyStamp.h"

#include "addin/CZmStamp.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "bench/support/bench_world.h"
#include "tests/addin/commandbars/fake_com_add_in.h"

#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/forms/headless_display.h"
#include "platform/ui/forms/scripted_user.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A registry and data folder of their own, with the seal control registered.
const fs::path& World()
{
    return zmbench::BenchWorld("bench-preview", ZM_REGSVR_PATH, ZM_IMPRESK_PATH);
}

// Each step moves a slider of the design tab by one, back and forth: every step changes the
// stamp, so every step draws.
void Bench(benchmark::State& state, const std::u16string& slider, int from)
{
    World();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{std::make_shared<zm::forms::HeadlessDisplay>()};
    auto stamp = ComPtr<CZmStamp>::Attach(new CZmStamp());
    CZmStampOpeWord ope;
    auto host = std::make_shared<zm::host::memory::HostState>();
    auto bars = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
    host->commandBars = bars->CommandBars();
    stamp->Connection(zm::host::memory::MakeMemoryApplication(host), zm::host::MakeHostObject<FakeComAddIn>(), &ope);
    {
        frmPropertyStamp form;
        form.BuildForm(stamp.Get());
        form.Show(zm::forms::vbModeless);
        int step = 0;
        for (auto _ : state) {
            zm::forms::ScriptedUser::MoveSlider(form, slider, from + (step++ % 2));
            if (!form.StampPropertyModify())
                state.SkipWithError("the edit did not reach the working copy");
        }
        form.Unload();
        form.RemoveForm();
    }
    stamp->Disconnection(0);
    bars->DisconnectSinks();
}

void BM_WidthSliderToPreview(benchmark::State& state) { Bench(state, u"sldWidth", 40); }
BENCHMARK(BM_WidthSliderToPreview)->Unit(benchmark::kMillisecond);

void BM_FrameWidthSliderToPreview(benchmark::State& state) { Bench(state, u"sldFrameWidth", 10); }
BENCHMARK(BM_FrameWidthSliderToPreview)->Unit(benchmark::kMillisecond);

} // namespace
