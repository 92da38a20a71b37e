// The cost of building the front end's change snapshot. A scene of 2,000 drawn objects
// (half of them meshes in the world, half of them interface widgets in panels) has N of
// them changed each frame: a move, a label text, an image fill or a colour. The timed part
// is SnapshotBuilder::Build alone; the whole frame (changes, Step, Build) is counted for
// heap allocations. The same N on a scene four times larger shows the cost follows the
// changes, not the scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/Snapshot.h"
#include "platform/Text.h"

namespace {

using namespace engine;

struct Scene {
    std::vector<Transform*> movers;
    std::vector<MeshRenderer*> meshes;
    std::vector<Text*> labels;
    std::vector<Image*> images;
    size_t objects = 0;

    explicit Scene(int drawnObjects) {
        const int meshes3d = drawnObjects / 2;
        for (int i = 0; i < meshes3d; ++i) {
            GameObject* go = GameObject::Create("Enemy");
            go->transform()->SetLocalPosition(Vector3(float(i % 10), 0.f, float(i)));
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetMesh("capsule");
            r->SetColor("_BaseColor", Colors::white);
            if (i % 4 == 0) go->AddComponent<Animator>()->SetBool("Run", true);
            movers.push_back(go->transform());
            meshes.push_back(r);
        }
        GameObject* canvas = CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        const int widgets = drawnObjects - meshes3d;
        Transform* panel = nullptr;
        for (int i = 0; i < widgets; ++i) {
            if (i % 20 == 0) panel = CreateUIObject("Panel", canvas->transform())->transform();
            GameObject* go = CreateUIObject("Widget", panel);
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetSizeDelta(Vector2(120.f, 40.f));
            rt->SetAnchoredPosition(Vector2(0.f, float(i % 20) * 45.f));
            if (i % 2 == 0) {
                auto* text = go->AddComponent<Text>();
                text->SetText("<color=#FFD700>1,250</color> <size=80%>k</size>");
                labels.push_back(text);
            } else {
                auto* image = go->AddComponent<Image>();
                image->SetSprite("bar");
                image->SetType(Image::Type::Filled);
                images.push_back(image);
            }
        }
        objects = static_cast<size_t>(World::Current().objectCount());
    }

    // Changes `count` drawn objects, a different spread each frame; each value flips
    // between two, so every change is real and shows as one record.
    void Change(int count, uint64_t frame) {
        static const std::string texts[2] = {"<color=#FFD700>1,250</color> <size=80%>k</size>",
                                             "<color=#FFD700>1,275</color> <size=80%>k</size>"};
        for (int i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i / 4) + static_cast<size_t>(frame) * 7;
            switch (i % 4) {
                case 0: {
                    Transform* t = movers[k % movers.size()];
                    t->SetLocalPosition(t->localPosition() + Vector3(0.f, 0.f, 0.5f));
                    break;
                }
                case 1: {
                    Text* label = labels[k % labels.size()];
                    label->SetText(texts[label->text() == texts[0] ? 1 : 0]);
                    break;
                }
                case 2: {
                    Image* image = images[k % images.size()];
                    image->SetFillAmount(image->fillAmount() == 0.25f ? 0.75f : 0.25f);
                    break;
                }
                case 3: {
                    MeshRenderer* r = meshes[k % meshes.size()];
                    const float g = r->GetColor("_BaseColor").g == 1.f ? 0.f : 1.f;
                    r->SetColor("_BaseColor", Color(1.f, g, g, 1.f));
                    break;
                }
            }
        }
    }
};

// What reading the clock twice costs with nothing between: the timed stretch of one build
// holds it too, and it differs between builds (under node a clock read goes out to
// JavaScript and costs about twice the native one), so it is taken off each measured build.
double ClockPairSeconds() {
    static const double seconds = [] {
        std::vector<double> samples(2001);
        for (double& sample : samples) {
            const auto a = std::chrono::steady_clock::now();
            const auto b = std::chrono::steady_clock::now();
            sample = std::chrono::duration<double>(b - a).count();
        }
        std::nth_element(samples.begin(), samples.begin() + 1000, samples.end());
        return samples[1000];
    }();
    return seconds;
}

void BM_SnapshotBuild(benchmark::State& state) {
    const int drawn = static_cast<int>(state.range(0));
    const int changed = static_cast<int>(state.range(1));
    HeadlessHost host;
    Scene scene(drawn);
    std::vector<uint8_t> buffer;
    buffer.reserve(1 << 16);
    // Warm-up: the first snapshot introduces the scene; a few more bring every list and the
    // buffer to their steady sizes.
    uint64_t frame = 0;
    for (int i = 0; i < 8; ++i, ++frame) {
        scene.Change(changed, frame);
        host.Step();
        SnapshotBuilder::Build(host.world(), buffer);
    }

    ClockPairSeconds();  // measured before the allocations are counted
    const uint64_t allocationsBefore = bench::AllocationCount();
    size_t bytes = 0, records = 0;
    for (auto _ : state) {
        scene.Change(changed, frame++);
        host.Step();
        const auto start = std::chrono::steady_clock::now();
        SnapshotBuilder::Build(host.world(), buffer);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(
            std::max(0.0, std::chrono::duration<double>(end - start).count() - ClockPairSeconds()));
        bytes += buffer.size();
        uint32_t count;
        std::memcpy(&count, buffer.data() + 16, 4);  // the header's record count
        records += count;
        benchmark::DoNotOptimize(buffer.data());
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    const double iterations = static_cast<double>(state.iterations());

    state.counters["objects"] = static_cast<double>(scene.objects);
    state.counters["changed"] = changed;
    if (changed > 0)  // seconds per changed object (shown with an SI prefix, e.g. 50n = 50 ns)
        state.counters["per_change"] = benchmark::Counter(
            changed, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["records"] = static_cast<double>(records) / iterations;
    state.counters["bytes"] = static_cast<double>(bytes) / iterations;
    // A steady frame (changes, Step and Build) must allocate nothing: budget 0.
    state.counters["allocs_per_frame_budget0"] = static_cast<double>(allocations) / iterations;
}
// Budget: 1 µs with nothing changed, and at most 100 ns per changed object beyond that,
// whatever the scene's size.
BENCHMARK(BM_SnapshotBuild)
    ->Name("BM_SnapshotBuild_budget1us_plus100ns_per_changed")
    ->ArgNames({"drawn", "changed"})
    ->Args({2000, 0})
    ->Args({2000, 10})
    ->Args({2000, 100})
    ->Args({2000, 1000})
    ->Args({8000, 0})
    ->Args({8000, 100})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

}  // namespace
