// Rendering components, animator parameters, particle emitters and audio sources: their
// state as the game sets it, and as it reaches the front end through the snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Gradient.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Snapshot.h"
#include "platform/SnapshotReader.h"
#include "platform/SpriteRenderer.h"

using namespace engine;

namespace {

class RenderingTest : public ::testing::Test {
protected:
    SnapshotFrame Frame() {
        host.Step();
        SnapshotBuilder::Build(host.world(), buffer);
        return SnapshotReader::Read(buffer);
    }

    HeadlessHost host;
    std::vector<uint8_t> buffer;
    LogCapture log;
};

}  // namespace

TEST_F(RenderingTest, AnimatorSendsChangedParametersByHashAndConsumesTriggers) {
    // FNV-1a: the front end hashes the same names.
    static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xE40C292Cu));

    GameObject* soldier = GameObject::Create("Soldier");
    auto* animator = soldier->AddComponent<Animator>();
    const int shoot = Animator::StringToHash("Shoot");
    animator->SetBool("Run", true);
    animator->SetFloat("Speed", 2.5f);
    animator->SetInteger("Pose", 3);
    animator->SetTrigger(shoot);
    animator->SetTrigger(shoot);  // set twice before the front end saw it: fires once
    EXPECT_TRUE(animator->GetBool(shoot));

    SnapshotFrame f = Frame();
    ASSERT_EQ(f.animators.size(), 1u);
    EXPECT_TRUE(f.animators[0].enabled);
    const auto& changes = f.animators[0].changes;
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].hash, Animator::StringToHash("Run"));
    EXPECT_EQ(changes[0].type, 2);
    EXPECT_EQ(changes[0].intValue, 1);
    EXPECT_EQ(changes[1].type, 0);
    EXPECT_FLOAT_EQ(changes[1].floatValue, 2.5f);
    EXPECT_EQ(changes[2].type, 1);
    EXPECT_EQ(changes[2].intValue, 3);
    EXPECT_EQ(changes[3].hash, shoot);
    EXPECT_EQ(changes[3].type, 3);
    EXPECT_EQ(changes[3].intValue, 1);
    // The trigger went out: consumed. The other values stay.
    EXPECT_FALSE(animator->GetBool(shoot));
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Pose"), 3);

    // Same values again, or a set of another type, send nothing.
    animator->SetBool("Run", true);
    animator->SetFloat("Run", 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Soldier': parameter " +
                                                    std::to_string(Animator::StringToHash("Run")) +
                                                    " is a Bool, not a Float"));
    EXPECT_TRUE(Frame().animators.empty());
    EXPECT_FALSE(animator->GetBool("Unknown"));

    // Only the changed parameter, and the enabled flag.
    animator->SetFloat("Speed", 0.f);
    animator->SetEnabled(false);
    f = Frame();
    ASSERT_EQ(f.animators.size(), 1u);
    EXPECT_FALSE(f.animators[0].enabled);
    ASSERT_EQ(f.animators[0].changes.size(), 1u);
    EXPECT_FLOAT_EQ(f.animators[0].changes[0].floatValue, 0.f);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(RenderingTest, ParticlesPlayStopAndCarryTheirEmission) {
    GameObject* fx = GameObject::Create("Explosion");
    auto* ps = fx->AddComponent<ParticleSystem>();  // plays on awake
    ps->SetRateOverTime(25.f);
    const ParticleBurst bursts[] = {{0.f, 40, 1, 0.01f}, {0.5f, -3, 0, 0.f}};
    ps->SetBursts(bursts);
    ps->SetStartColor(Color(1, 0.5f, 0, 1));
    GameObject* sparks = GameObject::Create("Sparks", fx->transform());
    sparks->SetActive(false);  // so that play-on-awake can be turned off before it wakes
    auto* child = sparks->AddComponent<ParticleSystem>();
    child->SetPlayOnAwake(false);
    sparks->SetActive(true);

    SnapshotFrame f = Frame();
    ASSERT_EQ(f.particles.size(), 2u);
    const auto& p = f.particles[0];
    EXPECT_TRUE(p.playing);
    EXPECT_TRUE(p.restarted);
    EXPECT_TRUE(p.loop);
    EXPECT_FLOAT_EQ(p.rateOverTime, 25.f);
    EXPECT_EQ(p.startColor, Color(1, 0.5f, 0, 1));
    ASSERT_EQ(p.bursts.size(), 2u);
    EXPECT_EQ(p.bursts[0].count, 40u);
    // Out-of-range burst values are made sensible: no negative count, at least one cycle.
    EXPECT_EQ(p.bursts[1].count, 0u);
    EXPECT_EQ(p.bursts[1].cycles, 1u);
    EXPECT_FALSE(f.particles[1].playing);

    // Play reaches the children; a second Play while playing restarts nothing.
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    f = Frame();
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_EQ(f.particles[0].id, sparks->InstanceId());
    EXPECT_TRUE(f.particles[0].restarted);

    // Stop keeps the live particles unless asked to clear them.
    ps->Stop(false);
    f = Frame();
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_FALSE(f.particles[0].playing);
    EXPECT_FALSE(f.particles[0].cleared);
    EXPECT_TRUE(child->isPlaying());
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    f = Frame();
    ASSERT_EQ(f.particles.size(), 2u);
    EXPECT_TRUE(f.particles[0].cleared);
    EXPECT_FALSE(f.particles[1].playing);

    // A one-shot stops by itself once its duration has passed in game time.
    ps->SetLoop(false);
    ps->SetDuration(1.f);
    ps->Play(false);
    host.StepSeconds(0.5f);
    EXPECT_TRUE(ps->isPlaying());
    host.StepSeconds(0.6f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.f);

    // Deactivation stops and clears; activation plays it again (play on awake).
    Frame();
    fx->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    f = Frame();
    ASSERT_EQ(f.particles.size(), 2u);
    for (const auto& sent : f.particles) EXPECT_TRUE(sent.cleared && !sent.playing);
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(RenderingTest, AudioSourcePlayReachesTheSnapshotAsASoundToStart) {
    const AudioClip* coin = AudioClip::Register("coin", 0.5f);
    GameObject* speaker = GameObject::Create("Speaker");
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    Frame();

    // Taken from a pool the way the game does it: clip, activate, play.
    source->SetClip(coin);
    source->SetVolume(0.4f);
    speaker->SetActive(true);
    source->Play();
    source->Play();  // restarts the clip: still one start for the front end
    SnapshotFrame f = Frame();
    ASSERT_EQ(f.sounds.size(), 1u);
    EXPECT_EQ(f.sounds[0].id, speaker->InstanceId());
    EXPECT_EQ(f.sounds[0].action, 1);
    EXPECT_EQ(f.sounds[0].clip, "coin");
    EXPECT_FLOAT_EQ(f.sounds[0].clipLength, 0.5f);
    EXPECT_FLOAT_EQ(f.sounds[0].volume, 0.4f);
    EXPECT_TRUE(source->isPlaying());
    host.StepSeconds(0.5f);
    EXPECT_FALSE(source->isPlaying());

    // A volume change while playing is an update; a stop after a start is a stop.
    source->Play();
    Frame();
    source->SetVolume(1.f);
    f = Frame();
    ASSERT_EQ(f.sounds.size(), 1u);
    EXPECT_EQ(f.sounds[0].action, 3);
    speaker->SetActive(false);  // deactivation stops it
    f = Frame();
    ASSERT_EQ(f.sounds.size(), 1u);
    EXPECT_EQ(f.sounds[0].action, 2);

    // Started and stopped between two snapshots: the front end hears nothing.
    speaker->SetActive(true);
    source->Play();
    source->Stop();
    EXPECT_TRUE(Frame().sounds.empty());

    // Clips are a name and a length in seconds; registering a name again updates it.
    EXPECT_EQ(AudioClip::Register("coin", 0.75f), coin);
    EXPECT_FLOAT_EQ(coin->length(), 0.75f);
    EXPECT_EQ(AudioClip::Find("coin"), coin);
    EXPECT_EQ(AudioClip::Find("nothing"), nullptr);
    for (float bad : {-1.f, NAN, INFINITY})
        EXPECT_THROW(AudioClip::Register("bad", bad), std::invalid_argument);
    EXPECT_THROW(AudioClip::Register("", 1.f), std::invalid_argument);

    // What cannot play says why and sends nothing.
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'Silent': Play without a clip"));
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "AudioSource on 'Speaker': can not play a disabled audio source"));
    EXPECT_TRUE(Frame().sounds.empty());
}

TEST_F(RenderingTest, RendererSpriteAndBlendShapeChangesReachTheSnapshot) {
    GameObject* tank = GameObject::Create("Tank");
    auto* body = tank->AddComponent<SkinnedMeshRenderer>();
    body->SetMesh("tank_body");
    body->SetMaterials({Material("Paint"), Material("Tracks")});
    body->SetTextureOffset("_BaseMap", {0.f, 0.25f}, 1);
    body->SetBlendShapeWeight(2, 50.f);
    body->SetColor("_BaseColor", Colors::black, 5);  // no such material
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "SetColor on 'Tank': material index 5 is out of range (the renderer has 2)"));
    auto* flag = GameObject::Create("Flag")->AddComponent<SpriteRenderer>();
    flag->SetSprite("flag_red");

    SnapshotFrame f = Frame();
    ASSERT_EQ(f.renderers.size(), 1u);
    const auto& r = f.renderers[0];
    EXPECT_TRUE(r.skinned);
    EXPECT_EQ(r.mesh, "tank_body");
    ASSERT_EQ(r.materials.size(), 2u);
    EXPECT_EQ(r.materials[1].name, "Tracks");
    ASSERT_EQ(r.materials[1].properties.size(), 1u);
    EXPECT_EQ(r.materials[1].properties[0].kind, 1);
    EXPECT_EQ(r.materials[1].properties[0].value, Vector4(0.f, 0.25f, 0.f, 0.f));
    EXPECT_EQ(r.blendShapeWeights, (std::vector<float>{0.f, 0.f, 50.f}));
    ASSERT_EQ(f.sprites.size(), 1u);
    EXPECT_EQ(f.sprites[0].sprite, "flag_red");

    // A property keeps its kind: a colour set on an offset is refused.
    body->SetColor("_BaseMap", Colors::white, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Material 'Tracks': property _BaseMap is a texture offset, not a colour"));
    flag->SetColor(Color(1, 1, 1, 0.5f));
    f = Frame();
    EXPECT_TRUE(f.renderers.empty());
    ASSERT_EQ(f.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(f.sprites[0].color.a, 0.5f);
}

namespace {
struct HitCounter : Behaviour {
    std::vector<std::string> hits;
    size_t events = 0;
    void OnParticleCollision(GameObject* other) {
        hits.push_back(other->name());
        // The system is the one on either side: ask it for the hits on the target.
        auto* ps = other->GetComponent<ParticleSystem>();
        if (!ps) ps = GetComponent<ParticleSystem>();
        std::vector<ParticleCollisionEvent> out;
        events = static_cast<size_t>(
            ps->GetCollisionEvents(ps->gameObject() == other ? gameObject() : other, out));
    }
};
}  // namespace

TEST_F(RenderingTest, ParticleCollisionReachesBothSides) {
    GameObject* rain = GameObject::Create("BulletRain");
    auto* ps = rain->AddComponent<ParticleSystem>();
    auto* shooter = rain->AddComponent<HitCounter>();
    GameObject* soldier = GameObject::Create("Soldier");
    auto* target = soldier->AddComponent<HitCounter>();
    const ParticleCollisionEvent events[] = {{Vector3(1, 0, 0)}, {Vector3(2, 0, 0)}};
    ps->NotifyCollision(soldier, events);
    EXPECT_EQ(shooter->hits, std::vector<std::string>{"Soldier"});
    EXPECT_EQ(target->hits, std::vector<std::string>{"BulletRain"});
    EXPECT_EQ(shooter->events, 2u);
    EXPECT_EQ(target->events, 2u);
    std::vector<ParticleCollisionEvent> out;
    EXPECT_EQ(ps->GetCollisionEvents(soldier, out), 0);  // only while the notice is delivered

    // A destroyed target hears nothing.
    DestroyImmediate(soldier);
    ps->NotifyCollision(soldier, events);
    EXPECT_EQ(shooter->hits.size(), 1u);
}

TEST(Gradient, EvaluatesBetweenAndBeyondItsKeys) {
    Gradient g;
    g.SetKeys({{Color(0, 0, 1, 1), 1.f}, {Color(1, 0, 0, 1), 0.f}},
              {{1.f, 0.f}, {0.f, 1.f}});  // unsorted on purpose
    struct Case {
        Gradient::Mode mode;
        float t;
        Color expected;
    };
    const Case cases[] = {
        {Gradient::Mode::Blend, 0.f, {1, 0, 0, 1}},   {Gradient::Mode::Blend, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {Gradient::Mode::Blend, 1.f, {0, 0, 1, 0}},   {Gradient::Mode::Blend, -2.f, {1, 0, 0, 1}},
        {Gradient::Mode::Blend, NAN, {1, 0, 0, 1}},   {Gradient::Mode::Blend, 7.f, {0, 0, 1, 0}},
        {Gradient::Mode::Fixed, 0.25f, {0, 0, 1, 0}}, {Gradient::Mode::Fixed, 0.f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        g.SetMode(c.mode);
        const Color got = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << "t=" << c.t << " channel " << i;
    }
    g.SetKeys({}, {});  // no keys: white and opaque
    EXPECT_EQ(g.Evaluate(0.3f), Colors::white);
}
