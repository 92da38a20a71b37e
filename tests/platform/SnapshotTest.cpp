// The per-frame change snapshot, read back through SnapshotReader: what a front end would
// apply after each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Snapshot.h"
#include "platform/SnapshotReader.h"
#include "platform/Text.h"

using namespace engine;

namespace {

// Plays the part of a front end: known holds the ids introduced so far and is carried from frame
// to frame, so a record that depends on an earlier snapshot can be checked.
class SnapshotTest : public ::testing::Test {
protected:
    // Screen state is static and would otherwise carry over from one test to the next.
    void SetUp() override { Screen::ResetToDefaults(); }

    // Steps a frame, builds its snapshot and reads it back. Also checks that every Object
    // record names a parent the front end already knows, as applying in order needs.
    SnapshotFrame Frame() {
        // The order matters: the step applies the frame's deferred work, such as destruction,
        // before Build collects the changes. The raw bytes stay in buffer, so that tests can also
        // check the size or damage a copy.
        host.Step();
        SnapshotBuilder::Build(host.world(), buffer);
        SnapshotFrame f = SnapshotReader::Read(buffer);
        for (const auto& o : f.objects) {
            if (o.parent != 0) {
                EXPECT_TRUE(known.count(o.parent)) << "object " << o.name << " before its parent";
            }
            known.insert(o.id);
        }
        // Forgetting destroyed ids means that a later object naming one of them as its parent
        // fails the check above.
        for (uint64_t id : f.destroyed) known.erase(id);
        return f;
    }

    GameObject* MakeCanvas() {
        GameObject* canvas = CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        return canvas;
    }

    // Counts in order, which lists the record types as they came in the buffer, across kinds.
    static size_t Count(const SnapshotFrame& f, SnapshotRecord type) {
        return static_cast<size_t>(std::count(f.order.begin(), f.order.end(), type));
    }

    HeadlessHost host;
    std::vector<uint8_t> buffer;
    std::set<uint64_t> known;
};

}  // namespace

TEST_F(SnapshotTest, FirstFrameIntroducesTheSceneThenOnlyChangesFollow) {
    GameObject* tank = GameObject::Create("Tank");
    auto* body = tank->AddComponent<MeshRenderer>();
    body->SetMesh("cube");
    body->SetColor("_BaseColor", Color(0.2f, 0.4f, 0.6f, 1.f));
    GameObject* turret = GameObject::Create("Turret", tank->transform());
    turret->transform()->SetLocalPosition(Vector3(0, 1, 0));
    GameObject* canvas = MakeCanvas();
    GameObject* label = CreateUIObject("Label", canvas->transform());
    label->AddComponent<Text>()->SetText("Play");

    SnapshotFrame first = Frame();
    EXPECT_EQ(first.frame, 1u);
    // Tank, Turret, Canvas and Label. Turret is expected at index 1, directly after its parent.
    ASSERT_EQ(first.objects.size(), 4u);
    for (const auto& o : first.objects) {
        EXPECT_TRUE(o.hasName);
        EXPECT_TRUE(o.activeInHierarchy);
    }
    EXPECT_EQ(first.objects[1].name, "Turret");
    EXPECT_EQ(first.objects[1].parent, tank->InstanceId());
    EXPECT_EQ(first.transforms.size(), 4u);
    EXPECT_EQ(first.rects.size(), 2u);  // the canvas and the label
    ASSERT_EQ(first.renderers.size(), 1u);
    EXPECT_EQ(first.renderers[0].mesh, "cube");
    ASSERT_EQ(first.renderers[0].materials.size(), 1u);
    ASSERT_EQ(first.renderers[0].materials[0].properties.size(), 1u);
    EXPECT_EQ(first.renderers[0].materials[0].properties[0].name, "_BaseColor");
    EXPECT_EQ(first.renderers[0].materials[0].properties[0].value, Vector4(0.2f, 0.4f, 0.6f, 1.f));
    ASSERT_EQ(first.texts.size(), 1u);
    EXPECT_EQ(first.canvases.size(), 1u);

    // Nothing changed: the frame is its header alone.
    SnapshotFrame idle = Frame();
    EXPECT_EQ(buffer.size(), SnapshotBuilder::kHeaderSize);
    EXPECT_TRUE(idle.order.empty());

    // One move, one colour: one record each, the name is not sent again.
    turret->transform()->SetLocalPosition(Vector3(0, 2, 0));
    body->SetColor("_BaseColor", Colors::white);
    body->SetColor("_BaseColor", Colors::white);  // no change the second time
    SnapshotFrame moved = Frame();
    // The whole order is compared, so a stray record for the untouched canvas or label would fail
    // too.
    EXPECT_EQ(moved.order,
              (std::vector<SnapshotRecord>{SnapshotRecord::Transform, SnapshotRecord::Renderer}));
    EXPECT_EQ(moved.transforms[0].id, turret->InstanceId());
    EXPECT_EQ(moved.transforms[0].localPosition, Vector3(0, 2, 0));

    // Deactivation is one Object record for each object whose activity changed, no name.
    tank->SetActive(false);
    SnapshotFrame hidden = Frame();
    ASSERT_EQ(hidden.objects.size(), 2u);
    EXPECT_FALSE(hidden.objects[0].hasName);
    EXPECT_FALSE(hidden.objects[0].activeSelf);
    // The turret itself was not switched off: it is inactive only through its parent, and its own
    // flag stays true so that it comes back with the tank.
    EXPECT_FALSE(hidden.objects[1].activeInHierarchy);
    EXPECT_TRUE(hidden.objects[1].activeSelf);
    // Hiding sends no renderer data, so a front end has to stop drawing from the activity flags
    // alone.
    EXPECT_EQ(Count(hidden, SnapshotRecord::Renderer), 0u);
}

TEST_F(SnapshotTest, APlacementSetToWhatItIsSendsNothing) {
    // A standing crowd's movers translate by a zero step every frame: nothing may be sent.
    GameObject* tank = GameObject::Create("Tank");
    tank->transform()->SetPositionAndRotation(Vector3(1, 0, 2), Quat::Euler(Vector3(0, 30, 0)));
    GameObject* turret = GameObject::Create("Turret", tank->transform());
    turret->transform()->SetLocalPosition(Vector3(0, 1, 0));
    Frame();
    // Read after the first snapshot. The child's version shows whether a zero move of the parent
    // spreads down the hierarchy, which the buffer size alone would not reveal.
    const uint32_t version = turret->transform()->version();
    Transform* t = tank->transform();
    t->Translate(Vector3(0.f), Space::Self);
    t->Translate(Vector3(0.f), Space::World);
    t->SetLocalPosition(t->localPosition());
    t->SetLocalRotation(t->localRotation());
    t->SetLocalScale(t->localScale());
    turret->transform()->SetLocalPosition(Vector3(0, 1, 0));
    // With no parent, world and local placement are the same, so writing back what was read goes
    // through no conversion that could round it to a slightly different value.
    t->SetPositionAndRotation(t->position(), t->rotation());  // a root: exact
    Frame();
    EXPECT_EQ(buffer.size(), SnapshotBuilder::kHeaderSize);
    EXPECT_EQ(turret->transform()->version(), version);

    // A real step still moves it, children included.
    t->Translate(Vector3(0, 0, 1), Space::World);
    SnapshotFrame moved = Frame();
    // Only the tank is sent although the turret moves in the world as well: records carry local
    // placement, and the turret's has not changed.
    ASSERT_EQ(moved.transforms.size(), 1u);
    EXPECT_EQ(moved.transforms[0].id, tank->InstanceId());
    // The tank stood at z = 2 and moves by 1 to z = 3. The turret's offset lies along y, which the
    // tank's turn about y leaves alone, so its z is 3 as well; the tolerance covers rounding.
    EXPECT_NEAR(turret->transform()->position().z, 3.f, 1e-5f);
}

TEST_F(SnapshotTest, AWorldNoOneDrawsKeepsNoChangesAndItsFirstSnapshotSendsItWhole) {
    GameObject* tank = GameObject::Create("Tank");
    tank->AddComponent<MeshRenderer>()->SetMesh("cube");
    GameObject* hidden = GameObject::Create("Hidden", tank->transform());
    hidden->SetActive(false);
    GameObject* shell = nullptr;
    // Each pass makes one shell and destroys the one before, so 600 are made and one is left. No
    // snapshot is built in the loop, so nothing would empty a change list that grew.
    for (int frame = 0; frame < 600; ++frame) {  // ten seconds of churn, as a headless run plays
        GameObject* next = GameObject::Create("Shell");
        next->AddComponent<MeshRenderer>()->SetMesh("sphere");
        next->transform()->SetLocalPosition(Vector3(0, 0, float(frame)));
        if (shell) Destroy(shell);
        shell = next;
        tank->transform()->SetLocalPosition(Vector3(0, 0, float(frame)));
        host.Step();
    }
    EXPECT_EQ(host.world().changedObjects().size(), 0u);
    // The builder may not exist yet, as nothing has been built; if it does, its queue must be
    // empty.
    if (auto* builder = host.world().FindSystem<SnapshotBuilder>()) {
        EXPECT_EQ(builder->queued(), 0u);
    }

    SnapshotFrame first = Frame();
    std::set<std::string> names;
    for (const auto& o : first.objects) names.insert(o.name);
    EXPECT_EQ(names, (std::set<std::string>{"Tank", "Hidden", "Shell"}));
    // The set above would fold several shells into one name, so the count is what shows that there
    // is a single Shell record.
    EXPECT_EQ(first.objects.size(), 3u);
    // Tank and Shell have renderers; Hidden has none, but is still introduced despite being
    // inactive.
    EXPECT_EQ(first.renderers.size(), 2u);
    EXPECT_TRUE(first.destroyed.empty());  // the front end never heard of the others

    shell->transform()->SetLocalPosition(Vector3(1, 0, 0));
    // Takes the child Hidden along, hence two Destroyed records. From the first snapshot on
    // changes are tracked, so the shell's move arrives as a single Transform record.
    Destroy(tank);
    SnapshotFrame next = Frame();
    EXPECT_EQ(next.order, (std::vector<SnapshotRecord>{SnapshotRecord::Transform, SnapshotRecord::Destroyed,
                                                       SnapshotRecord::Destroyed}));
}

TEST_F(SnapshotTest, ParentMadeLaterIsIntroducedBeforeItsChild) {
    Frame();  // past the first build, which sends the world in hierarchy order anyway
    GameObject* child = GameObject::Create("Child");
    GameObject* parent = GameObject::Create("Parent");
    child->transform()->SetParent(parent->transform(), false);
    // Sent in order of creation, the child would name a parent the front end has not met. The
    // parent must be moved ahead without being sent a second time in its own turn.
    SnapshotFrame f = Frame();  // Frame() checks the order
    ASSERT_EQ(f.objects.size(), 2u);
    EXPECT_EQ(f.objects[0].id, parent->InstanceId());
    EXPECT_EQ(f.objects[1].parent, parent->InstanceId());
    EXPECT_EQ(f.transforms.size(), 2u);  // each object once
}

TEST_F(SnapshotTest, CanvasGroupAlphaAndInteractableReachTheSnapshot) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = CreateUIObject("Panel", canvas->transform());
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    panelGroup->SetAlpha(0.5f);
    GameObject* row = CreateUIObject("Row", panel->transform());
    row->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* play = CreateUIObject("Play", row->transform());
    play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();

    SnapshotFrame f = Frame();
    ASSERT_EQ(f.canvasGroups.size(), 2u);
    EXPECT_FLOAT_EQ(f.canvasGroups[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(f.canvasGroups[1].alpha, 0.5f);
    // The effective value multiplies down the hierarchy: 0.5 of the panel times 0.5 of the row
    // gives 0.25, while alpha stays the row's own 0.5.
    EXPECT_FLOAT_EQ(f.canvasGroups[1].effectiveAlpha, 0.25f);
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_TRUE(f.buttons[0].effectiveInteractable);

    // Locking the panel re-sends what it locks: the group below and the button.
    panelGroup->SetInteractable(false);
    f = Frame();
    // The row and the button come again although nothing was set on them, because their effective
    // state follows from the panel. A change to a group has to reach the groups and buttons below
    // it.
    ASSERT_EQ(f.canvasGroups.size(), 2u);
    EXPECT_FALSE(f.canvasGroups[0].interactable);
    // The own flag and the effective one are kept apart, so unlocking the panel later can restore
    // the row without having to remember what it was.
    EXPECT_TRUE(f.canvasGroups[1].interactable);
    EXPECT_FALSE(f.canvasGroups[1].effectiveInteractable);
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_TRUE(f.buttons[0].interactable);
    EXPECT_FALSE(f.buttons[0].effectiveInteractable);
    // The live component must give the same answer as the snapshot, or clicks and drawing would
    // disagree.
    EXPECT_FALSE(button->IsInteractable());

    // A fade of the panel changes the effective alpha below it.
    panelGroup->SetAlpha(0.f);
    f = Frame();
    ASSERT_EQ(f.canvasGroups.size(), 2u);
    EXPECT_FLOAT_EQ(f.canvasGroups[0].effectiveAlpha, 0.f);
    // The row keeps its own 0.5, but 0 times 0.5 is 0, so it fades out with the panel.
    EXPECT_FLOAT_EQ(f.canvasGroups[1].effectiveAlpha, 0.f);

    // Moving the button out from under the groups frees it.
    play->transform()->SetParent(canvas->transform(), false);
    // Only the parent changed, yet the button is sent again, since its effective state depends on
    // the groups above it. The canvas has no group, so nothing locks it there.
    f = Frame();
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_TRUE(f.buttons[0].effectiveInteractable);
}

TEST_F(SnapshotTest, RichTextLabelKeepsItsTagsByteForByte) {
    const std::string rich = "<color=#FF0000>12</color> <size=80%>k</size>";
    GameObject* canvas = MakeCanvas();
    auto* label = CreateUIObject("Coins", canvas->transform())->AddComponent<Text>();
    label->SetText(rich);
    SnapshotFrame f = Frame();
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].text, rich);

    // The three escaped bytes form one UTF-8 character. A hex escape runs on for as long as hex
    // digits follow, so the text right after it must not begin with one; here the < ends it.
    const std::string other = "<size=40>1,5 k\xE2\x82\xAC</size>";  // non-ASCII kept as sent
    label->SetText(other);
    f = Frame();
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].text, other);
    // The label was never told to take raycasts, so this is the default that the change below
    // switches off.
    EXPECT_TRUE(f.texts[0].raycastTarget);

    // Every drawn flag is re-sent when it changes, this one included.
    label->SetRaycastTarget(false);
    f = Frame();
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_FALSE(f.texts[0].raycastTarget);
}

TEST_F(SnapshotTest, DestroyedObjectsAreReportedOnceWithTheirChildren) {
    GameObject* enemy = GameObject::Create("Enemy");
    GameObject* gun = GameObject::Create("Gun", enemy->transform());
    gun->AddComponent<MeshRenderer>();
    GameObject* keeper = GameObject::Create("Keeper");
    auto* outline = keeper->AddComponent<Outline>();
    Frame();
    // The ids are copied now because both objects are gone after the next Frame and their pointers
    // must not be used.
    const uint64_t enemyId = enemy->InstanceId(), gunId = gun->InstanceId();

    Destroy(enemy);
    // Only the component goes and Keeper stays, so this has to arrive as a Removed record, not a
    // Destroyed one.
    Destroy(outline);
    // Made and gone before any snapshot saw it: never mentioned.
    Destroy(GameObject::Create("Flash"));
    SnapshotFrame f = Frame();
    EXPECT_EQ(f.objects.size(), 0u);
    // A multiset ignores the order in which parent and child are reported but still fails if
    // either id comes twice.
    EXPECT_EQ(std::multiset<uint64_t>(f.destroyed.begin(), f.destroyed.end()),
              (std::multiset<uint64_t>{enemyId, gunId}));
    ASSERT_EQ(f.removed.size(), 1u);  // the gun's renderer went with its object
    EXPECT_EQ(f.removed[0].id, keeper->InstanceId());
    EXPECT_EQ(f.removed[0].record, uint8_t(SnapshotRecord::Outline));

    // The reports must not be repeated: a further frame without changes has no records.
    EXPECT_EQ(Frame().order.size(), 0u);
}

TEST_F(SnapshotTest, ComponentReplacedWithinAFrameEndsUpPresent) {
    GameObject* cell = GameObject::Create("Cell");
    auto* outline = cell->AddComponent<Outline>();
    Frame();
    // Takes effect at once, where Destroy would wait for the end of the frame. The old outline is
    // therefore gone before the new one is added, and both changes fall into one snapshot.
    DestroyImmediate(outline);
    cell->AddComponent<Outline>()->SetOutlineColor(Color(1, 0, 0, 1));
    SnapshotFrame f = Frame();
    // Applied in order, the removal must not take away the new outline.
    EXPECT_EQ(f.order, (std::vector<SnapshotRecord>{SnapshotRecord::Removed, SnapshotRecord::Outline}));
    ASSERT_EQ(f.outlines.size(), 1u);
    EXPECT_EQ(f.outlines[0].color, Color(1, 0, 0, 1));
}

TEST_F(SnapshotTest, ReaderRejectsMalformedBuffersWithAReason) {
    GameObject* canvas = MakeCanvas();
    CreateUIObject("Label", canvas->transform())->AddComponent<Text>()->SetText("abc");
    Frame();
    // Each case below damages its own copy in one place, so the reported reason can be traced to
    // that change. The label has to stay last in the buffer for the offsets used further down.
    const std::vector<uint8_t> good = buffer;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "truncated header"});
    auto badMagic = good;
    // Flipping all bits makes the byte differ whatever its value was.
    badMagic[0] ^= 0xFF;
    cases.push_back({"bad magic", badMagic, "bad magic"});
    auto badVersion = good;
    // The version starts at byte 4, and the reason must quote the number found there.
    badVersion[4] = 9;
    cases.push_back({"version", badVersion, "unsupported version 9"});
    // Cuts off the last byte, which belongs to the label's text. The expected reason is matched as
    // a substring, so a message that also names the field still passes.
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated"});
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back({"trailing", trailing, "1 bytes after the last record"});
    auto unknown = good;
    // The first byte after the header is the type of the first record.
    unknown[SnapshotBuilder::kHeaderSize] = 99;
    cases.push_back({"unknown record", unknown, "unknown record type 99"});
    // The label's text is the last field: claim it is longer than the buffer.
    auto longString = good;
    // Close to the 32-bit limit on purpose: added to a 32-bit position of 16 or more, it would
    // wrap round to a small number and slip past a careless bounds check.
    const uint32_t huge = 0xFFFFFFF0u;
    // The buffer ends with a 4-byte length and the 3 bytes of "abc", so the length starts 7 bytes
    // before the end. memcpy is used because that place need not be aligned for a uint32_t.
    std::memcpy(longString.data() + good.size() - 3 - 4, &huge, 4);
    cases.push_back({"long string", longString, "truncated text"});

    for (const Case& c : cases) {
        try {
            SnapshotReader::Read(c.bytes);
            // Records a failure without leaving the loop, so the remaining cases are still tried.
            // An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SnapshotFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}
