// Physics scenes stepped through whole frames. The host runs 0.02 s frames, so each frame
// is exactly one fixed step and one physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/HeadlessHost.h"
#include "platform/LayerMask.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

using namespace engine;

namespace {

// Drives the physics engine through a headless host, frame by frame, and checks which contact
// notices, body motions and query results come out. Behaviours attached to scene objects append a
// line of text to this shared list when the engine calls them, and a test drains the list and
// compares it with an exact sequence, so the order of notices is checked along with their content.
// The usual path is to build a scene, step the host, drain the list, change something and step
// again. Query tests skip the list and compare raycast, sphere cast and overlap results with
// distances worked out from the scene's geometry.
std::vector<std::string> g_notices;

// A null collider stands for the ground plane, which has no object of its own, so expected notices
// and raycast results can name it like a normal object.
std::string NameOf(const Collider* c) { return c ? c->name() : std::string("ground"); }

// Records every physics notice as "receiver.Kind(other)".
struct ContactRecorder : Behaviour {
    // Copies of enter and exit collisions share this list in arrival order, so index 0 is the
    // first meeting and back() is the latest event of either kind.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* other) {
        g_notices.push_back(name() + ".TriggerEnter(" + NameOf(other) + ")");
    }
    void OnTriggerExit(Collider* other) {
        g_notices.push_back(name() + ".TriggerExit(" + NameOf(other) + ")");
    }
    void OnCollisionEnter(const Collision& c) {
        g_notices.push_back(name() + ".CollisionEnter(" + NameOf(c.collider) + ")");
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) {
        g_notices.push_back(name() + ".CollisionExit(" + NameOf(c.collider) + ")");
        collisions.push_back(c);
    }
};

// Destroys the other side's object from inside its own trigger notice.
struct DestroysOther : Behaviour {
    // Picks between destruction inside the notice and destruction at the end of the frame. A test
    // sets it right after AddComponent, before the step that can deliver a notice.
    bool immediate = true;
    // The line is recorded first because it reads the other collider's name, and after
    // DestroyImmediate that collider must not be touched.
    void OnTriggerEnter(Collider* other) {
        g_notices.push_back(name() + ".TriggerEnter(" + NameOf(other) + ")");
        if (immediate)
            DestroyImmediate(other->gameObject());
        else
            Destroy(other->gameObject());
    }
};

// GoogleTest builds a new fixture, and so a new host, for each test, but not for each pass of a
// loop inside a test. Tests that loop over cases therefore destroy their objects and reset the
// settings they changed before the next pass.
class PhysicsTest : public ::testing::Test {
protected:
    // The list is a global that outlives the fixture, so lines left undrained by one test would
    // otherwise appear in the next one.
    void SetUp() override { g_notices.clear(); }

    // Makes an object with a box collider and no rigid body; a test that wants a moving body adds
    // one. The position is the box's centre and the size is its full edge length, so size 2 at y =
    // 1 spans y = 0 to 2.
    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1.f),
                    bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Like Box, this adds no rigid body. The position is the sphere's centre, so radius 0.5 at z =
    // -1 reaches from z = -1.5 to -0.5.
    GameObject* Sphere(const std::string& name, const Vector3& position, float radius = 0.5f,
                       bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return go;
    }
    // Frames of 0.02 s: one physics step each.
    void Steps(int n) { host.Step(n); }
    // Swapping with an empty vector returns the notices and clears the list in one go, so a check
    // sees just what arrived since the previous call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_notices);
        return out;
    }

    HeadlessHost host{0.02f};
};

using Notices = std::vector<std::string>;

}  // namespace

// --- trigger notices ---------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEntersOncePerPairAndExitsOnceWhenThePairSeparates) {
    // The gate spans z = -1 to 1, and the car has radius 0.5, so the two overlap while the car's
    // centre is nearer than 1.5 to the gate's centre along z.
    GameObject* gate = Box("Gate", Vector3(0.f, 1.f, 0.f), Vector3(2.f), true);
    gate->AddComponent<ContactRecorder>();
    // A plain collider moved by code: triggers meet objects with no rigid body too.
    GameObject* car = Sphere("Car", Vector3(0.f, 1.f, -5.f));
    car->AddComponent<ContactRecorder>();
    Steps(2);
    EXPECT_TRUE(Take().empty());

    // The car's centre now lies on the gate's face and its front reaches z = -0.5, well inside, so
    // one step is enough for the meeting.
    car->transform()->SetPosition(Vector3(0.f, 1.f, -1.f));
    Steps(1);
    EXPECT_EQ(Take(), (Notices{"Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"}));
    for (float z : {-0.5f, 0.f, 0.5f, 1.f}) {  // still inside: no more notices
        car->transform()->SetPosition(Vector3(0.f, 1.f, z));
        Steps(1);
    }
    EXPECT_TRUE(Take().empty());

    // The car's rear is now at z = 2.5, past the gate's end at z = 1. Three steps are run so that
    // an exit repeated on a later step would show up as extra lines.
    car->transform()->SetPosition(Vector3(0.f, 1.f, 3.f));
    Steps(3);
    EXPECT_EQ(Take(), (Notices{"Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)"}));
}

TEST_F(PhysicsTest, NoticesReachEveryBehaviourOfBothObjectsAndTheBodyOfAChildCollider) {
    GameObject* gate = Box("Gate", Vector3(0.f, 5.f, 0.f), Vector3(2.f), true);
    gate->AddComponent<ContactRecorder>();
    // Both recorders sit on the same object and write the same name, so a notice that reaches both
    // appears twice in the list.
    auto* disabled = gate->AddComponent<ContactRecorder>();
    disabled->SetEnabled(false);  // notices still reach disabled behaviours

    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0.f, 5.f, -5.f));
    // The body belongs to the parent while the collider sits on the child. Without gravity the
    // pair stays at y = 5 until the test moves it.
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    car->AddComponent<ContactRecorder>();
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    bumper->AddComponent<SphereCollider>();
    bumper->AddComponent<ContactRecorder>();
    Steps(1);
    ASSERT_TRUE(Take().empty());

    // Moving the parent carries the bumper's collider to the gate's centre. The gate's notices
    // name Bumper, the object that owns the collider, and not Car, which owns the body.
    car->transform()->SetPosition(Vector3(0.f, 5.f, 0.f));
    Steps(1);
    // The bumper's own object first, then the body's object; the gate's two recorders.
    EXPECT_EQ(Take(), (Notices{"Gate.TriggerEnter(Bumper)", "Gate.TriggerEnter(Bumper)",
                               "Bumper.TriggerEnter(Gate)", "Car.TriggerEnter(Gate)"}));
}

enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DestroyObjectNow, DestroyCollider };

// One way for a collider to vanish from a standing trigger pair, and which of the two sides does
// it.
struct LeaveCase {
    const char* label;
    Leave how;
    bool triggerSide;  // whether the trigger (or the other side) is the one that leaves
};

class PhysicsLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Runs in three stages: one side leaves while the two overlap, the other side then moves away, and
// finally it comes back. The first two must be silent, and the third must give a new meeting if
// the side that left can be brought back.
TEST_P(PhysicsLeaveTest, ALeavingColliderSendsNoExitNotice) {
    const LeaveCase& tc = GetParam();
    GameObject* gate = Box("Gate", Vector3(0.f, 5.f, 0.f), Vector3(2.f), true);
    gate->AddComponent<ContactRecorder>();
    GameObject* car = Sphere("Car", Vector3(0.f, 5.f, 0.f));
    car->AddComponent<ContactRecorder>();
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    // One notice per side proves that the pair was standing. Without this the silence expected
    // below would also hold for a pair that had never met.
    ASSERT_EQ(Take().size(), 2u);

    GameObject* leaving = tc.triggerSide ? gate : car;
    GameObject* staying = tc.triggerSide ? car : gate;
    switch (tc.how) {
        case Leave::DisableCollider:
            leaving->GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::DeactivateObject:
            leaving->SetActive(false);
            break;
        // The object goes at the end of the frame here, while DestroyObjectNow removes it before
        // this call returns. In both cases the leaving pointer must not be used afterwards.
        case Leave::DestroyObject:
            Destroy(leaving);
            break;
        case Leave::DestroyObjectNow:
            DestroyImmediate(leaving);
            break;
        case Leave::DestroyCollider:
            Destroy(leaving->GetComponent<Collider>());
            break;
    }
    Steps(3);
    EXPECT_TRUE(Take().empty());

    // The one that stayed moves away: nothing to leave, so still no notice.
    staying->transform()->SetPosition(Vector3(0.f, 5.f, 10.f));
    Steps(2);
    EXPECT_TRUE(Take().empty());

    // Coming back is a new meeting.
    staying->transform()->SetPosition(Vector3(0.f, 5.f, 0.f));
    // Re-enabling happens before the step, together with the move back. The conditions also keep
    // the leaving pointer unused in the cases where its object or collider was destroyed.
    if (tc.how == Leave::DisableCollider) leaving->GetComponent<Collider>()->SetEnabled(true);
    if (tc.how == Leave::DeactivateObject) leaving->SetActive(true);
    // A disabled collider or a deactivated object can return and gives one notice per side, so 2.
    // After the destroying cases the staying side finds nothing there, so 0.
    const bool stillThere = tc.how == Leave::DisableCollider || tc.how == Leave::DeactivateObject;
    Steps(1);
    EXPECT_EQ(Take().size(), stillThere ? 2u : 0u);
}

// The lambda turns the label into the test's name suffix. GoogleTest accepts just letters, digits
// and underscores there and needs the names to be unique, so new labels must follow that.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsLeaveTest,
    ::testing::Values(LeaveCase{"TriggerDisabled", Leave::DisableCollider, true},
                      LeaveCase{"OtherDisabled", Leave::DisableCollider, false},
                      LeaveCase{"TriggerDeactivated", Leave::DeactivateObject, true},
                      LeaveCase{"OtherDeactivated", Leave::DeactivateObject, false},
                      LeaveCase{"TriggerDestroyed", Leave::DestroyObject, true},
                      LeaveCase{"OtherDestroyed", Leave::DestroyObject, false},
                      LeaveCase{"OtherDestroyedNow", Leave::DestroyObjectNow, false},
                      LeaveCase{"TriggerColliderDestroyed", Leave::DestroyCollider, true},
                      LeaveCase{"OtherColliderDestroyed", Leave::DestroyCollider, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, AHandlerThatDestroysTheOtherSideEndsTheNoticeSafely) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // SetUp runs once for the whole test and not per pass, so the list is emptied here as
        // well.
        g_notices.clear();
        GameObject* mine = Box("Mine", Vector3(0.f), Vector3(2.f), true);
        mine->AddComponent<DestroysOther>()->immediate = immediate;
        // Two cars enter in the same step; the mine destroys each on contact.
        GameObject* a = Sphere("CarA", Vector3(0.f, 0.f, -0.5f));
        a->AddComponent<ContactRecorder>();
        GameObject* b = Sphere("CarB", Vector3(0.f, 0.f, 0.5f));
        b->AddComponent<ContactRecorder>();
        // The raw pointers a and b cannot tell whether their objects still exist. These references
        // test as false once the objects are destroyed, which is what the checks after the step
        // rely on.
        Ref<GameObject> refA = a, refB = b;
        Steps(1);
        const Notices seen = Take();
        // Destroyed at once, a car hears nothing of the meeting; destroyed at the end of the
        // frame, it still hears it.
        const Notices expected = immediate ? Notices{"Mine.TriggerEnter(CarA)", "Mine.TriggerEnter(CarB)"}
                                           : Notices{"Mine.TriggerEnter(CarA)", "CarA.TriggerEnter(Mine)",
                                                     "Mine.TriggerEnter(CarB)", "CarB.TriggerEnter(Mine)"};
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(refA);
        EXPECT_FALSE(refB);
        // The destroyed cars were inside the mine when they went, and further steps must not turn
        // that into exit notices.
        Steps(2);
        EXPECT_TRUE(Take().empty());
        // The mine is removed by hand because the next pass builds another at the same place on
        // the same host.
        DestroyImmediate(mine);
    }
}

TEST_F(PhysicsTest, AHandlerThatDestroysItsOwnObjectStopsTheRestOfTheNotice) {
    // Records its line before destroying its own object, since name() must not be called on a
    // behaviour that is gone.
    struct DestroysSelf : Behaviour {
        void OnTriggerEnter(Collider* other) {
            g_notices.push_back(name() + ".DestroysSelf(" + NameOf(other) + ")");
            DestroyImmediate(gameObject());
        }
    };
    GameObject* bubble = Sphere("Bubble", Vector3(0.f, 5.f, 0.f), 0.5f, true);
    bubble->AddComponent<DestroysSelf>();
    bubble->AddComponent<ContactRecorder>();  // on the same object, after the one that destroys it
    // The pin's centre is 0.2 from the bubble's and its radius is 0.1, so it lies wholly inside
    // the bubble's radius of 0.5 and the first step makes them meet.
    GameObject* pin = Sphere("Pin", Vector3(0.f, 5.f, 0.2f), 0.1f);
    pin->AddComponent<ContactRecorder>();
    Steps(1);
    // One line alone means that the bubble's second behaviour was skipped and that the pin, though
    // still alive, was not told of a meeting with a destroyed object.
    EXPECT_EQ(Take(), (Notices{"Bubble.DestroysSelf(Pin)"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, TurningIntoATriggerEndsTheCollisionAndStartsATriggerMeeting) {
    GameObject* wall = Box("Wall", Vector3(0.f, 1.f, 0.f), Vector3(2.f));
    wall->AddComponent<ContactRecorder>();
    // The car's front reaches z = -0.9, which is 0.1 inside the wall's face at z = -1. Its body is
    // kinematic, so it is not pushed out and the overlap lasts into the second half of the test.
    GameObject* car = Sphere("Car", Vector3(0.f, 1.f, -1.4f));
    car->AddComponent<ContactRecorder>();
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);
    EXPECT_EQ(Take(), (Notices{"Wall.CollisionEnter(Car)", "Car.CollisionEnter(Wall)"}));

    // Both colliders stay where they are and just the kind of contact changes. One step must
    // deliver the end of the collision first and the trigger meeting after it.
    wall->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(Take(), (Notices{"Wall.CollisionExit(Car)", "Car.CollisionExit(Wall)", "Wall.TriggerEnter(Car)",
                               "Car.TriggerEnter(Wall)"}));
}

// Trigger pairs whose colliders did not change are kept from the last step without a new
// test: every change that can end such a pair must still end it.
TEST_F(PhysicsTest, AStandingTriggerPairEndsOnEveryChangeThatEndsIt) {
    const Notices exits{"Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)"};
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // work through the two objects passed in or through global physics settings.
        void (*change)(GameObject* gate, GameObject* car);
        Notices expected;
    };
    const Case cases[] = {
        {"the car moved out",
         [](GameObject*, GameObject* car) { car->transform()->SetPosition(Vector3(0, 1, 9)); }, exits},
        {"the gate's box moved off the car",
         [](GameObject* gate, GameObject*) {
             // The centre is relative to the object, so the box now spans z = 4 to 6 while its
             // transform stays at the origin. The change must be noticed although neither object
             // moved.
             gate->GetComponent<BoxCollider>()->SetCenter(Vector3(0, 0, 5));
         },
         exits},
        {"the layers ignored each other",
         [](GameObject*, GameObject*) { Physics::IgnoreLayerCollision(0, 0); }, exits},
        {"the car moved to an ignored layer",
         [](GameObject*, GameObject* car) {
             // The layer pair is ignored before the car joins layer 12, and the standing pair on
             // layers 0 and 12 must then end at the next step.
             Physics::IgnoreLayerCollision(0, 12);
             car->SetLayer(12);
         },
         exits},
        // The car's side now also reaches the body's object, the gate.
        {"both joined one body",
         [](GameObject* gate, GameObject* car) {
             // Once the gate has a body, the car's collider, now on a child, belongs to that body
             // as well. Colliders of one body do not meet, so the standing pair has to end.
             car->transform()->SetParent(gate->transform());
             gate->AddComponent<Rigidbody>()->SetIsKinematic(true);
         },
         {"Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)", "Gate.TriggerExit(Gate)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Earlier cases leave layer pairs 0-0 and 0-12 ignored, and the cases share one host.
        // Clearing layer 0 against layers 0 to 31 lets the gate and the car meet again.
        for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(0, layer, false);
        GameObject* gate = Box("Gate", Vector3(0.f, 1.f, 0.f), Vector3(2.f), true);
        gate->AddComponent<ContactRecorder>();
        GameObject* car = Sphere("Car", Vector3(0.f, 1.f, 0.f));
        car->AddComponent<ContactRecorder>();
        Steps(1);
        EXPECT_EQ(Take(), (Notices{"Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"}));
        Steps(5);  // standing still: kept, no notices
        EXPECT_TRUE(Take().empty());
        c.change(gate, car);
        // The first step must report the exit, and the second would reveal an exit sent twice.
        Steps(2);
        EXPECT_EQ(Take(), c.expected);
        // In the last case the car is a child of the gate, so the child is removed while its
        // parent still exists.
        DestroyImmediate(car);
        DestroyImmediate(gate);
    }
}

TEST_F(PhysicsTest, TheCollidersOfOneBodyNeverMeetEachOther) {
    // The car's box reaches 0.5 from the centre and lies wholly inside the sensor's radius of 2.
    // The two overlap in each step, and just their shared body keeps them from meeting.
    GameObject* car = Box("Car", Vector3(0.f, 5.f, 0.f));
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    car->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("Sensor", car->transform());
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->SetRadius(2.f);
    trigger->SetIsTrigger(true);
    sensor->AddComponent<ContactRecorder>();
    Steps(2);
    EXPECT_TRUE(Take().empty());
    // The sensor still hears others.
    Sphere("Coin", Vector3(1.5f, 5.f, 0.f), 0.2f, true);
    Steps(1);
    // The coin's near side is at x = 1.3, inside the sensor's radius of 2 but clear of the car's
    // box, which ends at x = 0.5. Car is told anyway, because the sensor belongs to its body. Both
    // colliders are triggers, so two triggers do meet.
    EXPECT_EQ(Take(), (Notices{"Sensor.TriggerEnter(Coin)", "Car.TriggerEnter(Coin)"}));
}

// --- collision notices -------------------------------------------------------------------

TEST_F(PhysicsTest, CollisionNoticesCarryTheContactPointAndNormalTowardsTheReceiver) {
    // The table spans y = -0.5 to 0.5, across the height of the ground plane. Without the plane
    // the ball has the table as its one possible contact.
    Physics::SetGround(false);
    GameObject* table = Box("Table", Vector3(0.f, 0.f, 0.f), Vector3(4.f, 1.f, 4.f));  // top at y = 0.5
    auto* tableLog = table->AddComponent<ContactRecorder>();
    GameObject* ball = Sphere("Ball", Vector3(1.f, 3.f, 0.f));
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    auto* body = ball->AddComponent<Rigidbody>();
    host.StepSeconds(2.f);

    // These are assertions and not expectations because the code below reads entry 0 of both
    // recorders and would run off an empty list otherwise.
    ASSERT_EQ(Take(), (Notices{"Table.CollisionEnter(Ball)", "Ball.CollisionEnter(Table)"}));
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(tableLog->collisions.size(), 1u);
    const Collision& atBall = ballLog->collisions[0];
    const Collision& atTable = tableLog->collisions[0];
    EXPECT_EQ(atBall.collider, table->GetComponent<Collider>());
    EXPECT_EQ(atBall.gameObject, table);
    // The rigidbody field describes the other side. The table has none, so the ball sees null,
    // while the table sees the ball's body.
    EXPECT_EQ(atBall.rigidbody, nullptr);
    EXPECT_EQ(atTable.rigidbody, body);
    ASSERT_EQ(atBall.contactCount, 1);
    const ContactPoint& p = atBall.contacts[0];
    EXPECT_NEAR(p.point.x, 1.f, 0.02f);
    EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(p.point.z, 0.f, 0.02f);
    EXPECT_NEAR(p.normal.y, 1.f, 1e-4f);  // from the table up into the ball
    EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, table->GetComponent<Collider>());
    ASSERT_EQ(atTable.contactCount, 1);
    EXPECT_NEAR(atTable.contacts[0].normal.y, -1.f, 1e-4f);
    // Both sides are told the same point, compared exactly, while the normal flips: up for the
    // ball, down for the table.
    EXPECT_EQ(atTable.contacts[0].point, p.point);
    // The ball fell about 2 m: the table sees it coming down at about 6 m/s.
    EXPECT_LT(atTable.relativeVelocity.y, -5.f);
    // Each receiver sees the other side's motion relative to itself, so the two values are equal
    // and opposite: about -6 for the table and about +6 for the ball.
    EXPECT_NEAR(atBall.relativeVelocity.y, -atTable.relativeVelocity.y, 1e-4f);

    // It rests there: one meeting, no flicker.
    EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.02f);
    host.StepSeconds(1.f);
    EXPECT_TRUE(Take().empty());

    // At 5 m/s the ball rises by nearly 0.5 m in the five steps, or 0.1 s, which is enough to
    // break the contact.
    body->SetVelocity(Vector3(0.f, 5.f, 0.f));
    Steps(5);
    EXPECT_EQ(Take(), (Notices{"Table.CollisionExit(Ball)", "Ball.CollisionExit(Table)"}));
    // The exit was appended to the same list as the enter, so back() is the exit. It carries no
    // contact points because nothing touches any more.
    EXPECT_EQ(ballLog->collisions.back().contactCount, 0);
}

TEST_F(PhysicsTest, TheGroundPlaneIsTheOtherSideWithNoCollider) {
    GameObject* ball = Sphere("Ball", Vector3(0.f, 2.f, 0.f));
    auto* log = ball->AddComponent<ContactRecorder>();
    ball->AddComponent<Rigidbody>();
    host.StepSeconds(1.5f);
    // The ground has no object to receive a notice, so the meeting yields one line instead of the
    // usual two. The assertion also guarantees that entry 0 below exists.
    ASSERT_EQ(Take(), (Notices{"Ball.CollisionEnter(ground)"}));
    const Collision& c = log->collisions[0];
    EXPECT_EQ(c.gameObject, nullptr);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_EQ(c.contacts[0].otherCollider, nullptr);
    EXPECT_NEAR(c.contacts[0].point.y, 0.f, 1e-4f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.f, 1e-4f);
}

// --- rigid bodies --------------------------------------------------------------------------

struct ShapeCase {
    const char* label;
    void (*add)(GameObject&);
    float restHeight;  // of the object's centre
};

class PhysicsRestTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsRestTest, AFallingBodyComesToRestOnTheGround) {
    GameObject* go = GameObject::Create("Falling");
    go->transform()->SetPosition(Vector3(0.f, 6.f, 3.f));
    GetParam().add(*go);
    auto* body = go->AddComponent<Rigidbody>();
    // Frames of 1/60 s are shorter than the fixed step of 0.02 s, so time has to build up between
    // steps: 60 frames a second carry 50 steps, which leaves about one frame in six without one.
    host.SetFrameTime(1.f / 60.f);  // ordinary frames: some have no fixed step, some one
    host.StepSeconds(4.f);

    const Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.y, GetParam().restHeight, 0.02f);
    // The body falls straight down, so a sideways shift of more than a millimetre would mean that
    // the contact with the ground pushes it along.
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.z, 3.f, 1e-3f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
    // And stays there.
    host.StepSeconds(2.f);
    EXPECT_NEAR(go->transform()->position().y, GetParam().restHeight, 0.02f);
}

// The heights follow from the shapes: 0.5 for the sphere's radius, 1 for half of the box's height
// of 2, and 1 for the capsule at its default size. The lying capsule rests on its side, so its
// radius of 0.25 counts and not its length.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRestTest,
    ::testing::Values(
        ShapeCase{"Sphere", [](GameObject& g) { g.AddComponent<SphereCollider>()->SetRadius(0.5f); }, 0.5f},
        ShapeCase{"Box",
                  [](GameObject& g) { g.AddComponent<BoxCollider>()->SetSize(Vector3(1.f, 2.f, 1.f)); }, 1.f},
        ShapeCase{"Capsule", [](GameObject& g) { g.AddComponent<CapsuleCollider>(); }, 1.f},
        ShapeCase{"LyingCapsule",
                  [](GameObject& g) {
                      auto* c = g.AddComponent<CapsuleCollider>();
                      c->SetDirection(2);
                      c->SetRadius(0.25f);
                  },
                  0.25f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ABodyLandsOnAStaticBoxAndOnAnotherBody) {
    Box("Crate", Vector3(0.f, 0.5f, 0.f));  // top at y = 1
    // Lower should settle with its centre at 1 + 0.5 = 1.5 and Upper one box higher at 2.5. The
    // tolerance is wider for Upper because it rests on another dynamic body and takes on that
    // body's error too.
    GameObject* lower = Box("Lower", Vector3(0.f, 3.f, 0.f));
    lower->AddComponent<Rigidbody>();
    GameObject* upper = Box("Upper", Vector3(0.f, 6.f, 0.f));
    upper->AddComponent<Rigidbody>();
    host.StepSeconds(4.f);
    EXPECT_NEAR(lower->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(upper->transform()->position().y, 2.5f, 0.05f);
}

// A resting body sleeps; everything that should move it again wakes it.
TEST_F(PhysicsTest, ASleepingBodyWakesWhenSomethingDisturbsIt) {
    enum class Cause {
        SupportDestroyed,
        SupportMoved,
        HitFromAbove,
        Force,
        MovedByCode,
        KinematicPush,
        GroundOff
    };
    struct Case {
        const char* label;
        Cause cause;
    } cases[] = {{"support destroyed", Cause::SupportDestroyed}, {"support moved away", Cause::SupportMoved},
                 {"hit from above", Cause::HitFromAbove},        {"force", Cause::Force},
                 {"moved by code", Cause::MovedByCode},          {"kinematic push", Cause::KinematicPush},
                 {"ground switched off", Cause::GroundOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The ground case switches the plane off, so it is switched on again here and the cases
        // can run in any order.
        Physics::SetGround(true);
        GameObject* crate = Box("Crate", Vector3(0.f, 0.5f, 0.f));  // top at y = 1
        // The resting centre is the crate's top plus the radius, 1 + 0.5 = 1.5, so the ball drops
        // just 0.1 and has time to fall asleep within two seconds.
        GameObject* ball = Sphere("Ball", Vector3(0.f, 1.6f, 0.f));
        auto* body = ball->AddComponent<Rigidbody>();
        host.StepSeconds(2.f);
        // The case has meaning only if the ball is asleep before it is disturbed, so the test
        // stops here otherwise.
        ASSERT_TRUE(body->IsSleeping());
        const Vector3 rest = ball->transform()->position();
        ASSERT_NEAR(rest.y, 1.5f, 0.02f);

        std::vector<GameObject*> extra;
        switch (c.cause) {
            case Cause::SupportDestroyed:
                // The pointer is cleared because the object is about to go. The cleanup at the end
                // of the pass tests it and must not destroy the crate a second time.
                Destroy(crate);
                crate = nullptr;
                break;
            case Cause::SupportMoved:
                crate->transform()->SetPosition(Vector3(5.f, 0.5f, 0.f));
                break;
            case Cause::HitFromAbove: {
                // Off centre, so the ball is knocked aside rather than only pressed down.
                GameObject* rock = Sphere("Rock", Vector3(0.3f, 2.7f, 0.f));
                auto* falling = rock->AddComponent<Rigidbody>();
                falling->SetMass(5.f);
                // The rock starts 1.2 above the ball's centre and 0.3 aside, and two radii of 0.5
                // touch when the height difference falls to about 0.95. At 5 m/s it covers at
                // least 0.1 per step, so it strikes by the third of the three steps below.
                falling->SetVelocity(Vector3(0.f, -5.f, 0.f));
                extra.push_back(rock);
                break;
            }
            case Cause::Force:
                body->AddForce(Vector3(0.f, 0.f, 3.f), ForceMode::VelocityChange);
                break;
            case Cause::MovedByCode:
                ball->transform()->SetPosition(Vector3(0.f, 3.f, 0.f));
                break;
            case Cause::KinematicPush: {
                // The plough's front face is at z = -0.6 and the ball's rear at z = -0.5, so they
                // start 0.1 apart and creating the plough does not itself touch the ball.
                GameObject* plough = Box("Plough", Vector3(0.f, 1.5f, -1.1f));
                auto* k = plough->AddComponent<Rigidbody>();
                k->SetIsKinematic(true);
                extra.push_back(plough);
                Steps(1);
                // The move takes the front face to z = -0.4, which is 0.1 into the sleeping ball.
                // The contact has to wake the ball, as nothing acts on it directly.
                k->MovePosition(Vector3(0.f, 1.5f, -0.9f));
                break;
            }
            case Cause::GroundOff:
                Destroy(crate);
                crate = nullptr;
                host.StepSeconds(2.f);  // down to the ground and asleep there
                ASSERT_TRUE(body->IsSleeping());
                Physics::SetGround(false);
                break;
        }
        // Read after the disturbance, so a jump made by SetPosition does not count as motion. The
        // ball must move by itself during the next steps.
        const Vector3 before = ball->transform()->position();
        Steps(3);
        EXPECT_FALSE(body->IsSleeping());
        EXPECT_GT(glm::length(ball->transform()->position() - before), 0.01f);

        for (GameObject* go : extra) DestroyImmediate(go);
        if (crate) DestroyImmediate(crate);
        DestroyImmediate(ball);
        // One step is run with this pass's objects gone before the next case builds its scene.
        Steps(1);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        // Force and Impulse are divided by the mass, and Force and Acceleration are scaled by the
        // step. That gives 0.1, 0.2, 5 and 10 m/s in the order of the table.
        float expected;  // velocity after one 0.02 s step, for 10 units on a 2 kg body
    } cases[] = {{ForceMode::Force, 10.f / 2.f * 0.02f},
                 {ForceMode::Acceleration, 10.f * 0.02f},
                 {ForceMode::Impulse, 10.f / 2.f},
                 {ForceMode::VelocityChange, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = Sphere("Puck", Vector3(0.f, 5.f, 0.f));
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(2.f);
        body->SetUseGravity(false);
        Steps(1);  // registered with the physics system
        body->AddForce(Vector3(0.f, 0.f, 10.f), c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().z, c.expected, 1e-5f);
        Steps(1);  // applied once, not every step
        EXPECT_NEAR(body->velocity().z, c.expected, 1e-5f);
        DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, AKinematicBodyMovesOnlyAsToldAndPushesDynamicBodies) {
    // The plough's front face is at z = -1.5 and the ball's rear at z = -0.5, so there is a metre
    // between them and the first five steps involve no pushing.
    GameObject* plough = Box("Plough", Vector3(0.f, 0.5f, -2.f));
    auto* kinematic = plough->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* ball = Sphere("Ball", Vector3(0.f, 0.5f, 0.f));
    auto* dynamic = ball->AddComponent<Rigidbody>();
    Steps(5);
    // Gravity and forces leave it where it is.
    kinematic->AddForce(Vector3(0.f, 100.f, 0.f), ForceMode::VelocityChange);
    Steps(5);
    // Compared exactly, because a kinematic body that has been given no move must not drift even
    // by a rounding error.
    EXPECT_EQ(plough->transform()->position(), Vector3(0.f, 0.5f, -2.f));
    EXPECT_EQ(kinematic->velocity(), Vector3(0.f));

    for (int i = 1; i <= 50; ++i) {
        // The target is computed from the loop counter instead of being added up, so rounding
        // errors do not accumulate over the 50 moves.
        kinematic->MovePosition(Vector3(0.f, 0.5f, -2.f + 0.1f * static_cast<float>(i)));
        Steps(1);
        // Exactly where it was moved, however hard it pushes.
        EXPECT_NEAR(plough->transform()->position().z, -2.f + 0.1f * static_cast<float>(i), 1e-5f);
    }
    // The velocity reported for a kinematic body follows from how far it was moved in the step:
    // 0.1 in 0.02 s is 5 m/s.
    EXPECT_NEAR(kinematic->velocity().z, 0.1f / 0.02f, 1e-3f);
    // The ball was shoved ahead of it.
    EXPECT_GT(ball->transform()->position().z, 3.5f);
    EXPECT_GT(dynamic->velocity().z, 0.f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheAxesTheyName) {
    struct Case {
        const char* label;
        RigidbodyConstraints constraints;
        bool moves[3];  // along x, y, z
        bool turns;
    } cases[] = {
        {"None", RigidbodyConstraints::None, {true, true, true}, true},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX, {false, true, true}, true},
        {"FreezePositionYZ",
         RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ,
         {true, false, false},
         true},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation, {true, true, true}, false},
        {"FreezeAll", RigidbodyConstraints::FreezeAll, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // High enough that the crate is still in free fall after the eleven steps, so contact with
        // the ground cannot stop or turn it.
        GameObject* go = Box("Crate", Vector3(0.f, 20.f, 0.f));
        auto* body = go->AddComponent<Rigidbody>();
        body->SetConstraints(c.constraints);
        Steps(1);
        const Vector3 start = go->transform()->position();
        // The push has a part along each axis, and the torque about each axis, so a constraint
        // that freezes the wrong one shows up. Upwards it is 4 m/s, which gravity does not cancel
        // out within 0.2 s.
        body->AddForce(Vector3(3.f, 4.f, 5.f), ForceMode::VelocityChange);
        body->AddTorque(Vector3(1.f, 2.f, 3.f), ForceMode::VelocityChange);
        Steps(10);
        const Vector3 moved = go->transform()->position() - start;
        // Works in both directions: a free axis must have moved by more than 0.0001 and a frozen
        // one must not have. The failure message carries the axis index.
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(std::abs(moved[axis]) > 1e-4f, c.moves[axis]) << axis;
        // The crate starts without rotation, so the angle of its current rotation, in radians, is
        // how far it has turned.
        const float turned = glm::angle(go->transform()->rotation());
        EXPECT_EQ(turned > 1e-3f, c.turns);
        DestroyImmediate(go);
    }
}

// --- layers --------------------------------------------------------------------------------

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherMeetNorCollide) {
    constexpr int kCars = 8, kGates = 9;
    Physics::IgnoreLayerCollision(kCars, kGates);
    // Asked with the layers swapped, since the rule belongs to the pair and not to an order of
    // arguments.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGates, kCars));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kCars, kCars));

    GameObject* gate = Box("Gate", Vector3(0.f, 1.f, 0.f), Vector3(2.f), true);
    gate->SetLayer(kGates);
    gate->AddComponent<ContactRecorder>();
    GameObject* shelf = Box("Shelf", Vector3(5.f, 2.f, 0.f), Vector3(2.f, 0.2f, 2.f));
    shelf->SetLayer(kGates);
    GameObject* car = Sphere("Car", Vector3(0.f, 1.f, 0.f));
    car->SetLayer(kCars);
    car->AddComponent<ContactRecorder>();
    GameObject* ball = Sphere("Ball", Vector3(5.f, 4.f, 0.f));
    ball->SetLayer(kCars);
    // The ball has no recorder, so its landing on the ground does not add a line to the list that
    // is expected to be empty below.
    ball->AddComponent<Rigidbody>();
    host.StepSeconds(3.f);
    EXPECT_TRUE(Take().empty());
    // Through the shelf, onto the ground.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);

    // The rule lifted: the car still inside the gate now meets it.
    Physics::IgnoreLayerCollision(kCars, kGates, false);
    Steps(1);
    EXPECT_EQ(Take(), (Notices{"Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"}));
    // Moving to an ignored layer ends the meeting.
    Physics::IgnoreLayerCollision(kCars, 10);
    car->SetLayer(10);
    // Both sides change layer before the step: the car goes to 10 and the gate to 8, which is the
    // pair just ignored. Unlike a disabled collider, this does send exit notices.
    gate->SetLayer(kCars);
    Steps(1);
    EXPECT_EQ(Take(), (Notices{"Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)"}));

    // Out-of-range layers are refused, not stored.
    LogCapture log;
    Physics::IgnoreLayerCollision(-1, 40);
    // One log entry is expected for the refused call, and the lookup below must answer false
    // without having taken up the bad pair.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(PhysicsTest, IgnoringTheGroundLayerLetsBodiesFallThrough) {
    Physics::IgnoreLayerCollision(LayerMask::kDefaultLayer, LayerMask::kGroundLayer);
    GameObject* ball = Sphere("Ball", Vector3(0.f, 2.f, 0.f));
    ball->AddComponent<Rigidbody>();
    host.StepSeconds(1.f);
    // A ball stopped by the plane would rest at y = 0.5, so a height below -1 can only be reached
    // by passing through it.
    EXPECT_LT(ball->transform()->position().y, -1.f);
}

// --- queries -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestHitOnTheAskedLayers) {
    constexpr int kEnemies = 8;
    Box("Near", Vector3(0.f, 1.f, 5.f));  // front face at z = 4.5
    Box("Far", Vector3(0.f, 1.f, 10.f))->SetLayer(kEnemies);
    Box("Zone", Vector3(0.f, 1.f, 3.f), Vector3(1.f), true);  // a trigger, nearest of all
    Box("Hidden", Vector3(0.f, 1.f, 7.f))->SetLayer(LayerMask::kIgnoreRaycastLayer);
    Box("Aside", Vector3(3.f, 1.f, 1.f));
    Steps(1);

    // Distances are in world units whatever the direction's length, so {0, 0, 7} still gives 4.5.
    // A box that contains the ray's origin is not hit, which is why the ray from the centre of
    // Near finds nothing. The mask 1u stands for layer 0 alone and so leaves out the ground. A
    // zero direction or a negative distance gives no hit.
    struct Case {
        const char* label;
        Vector3 origin, direction;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // null: no hit; "ground": the ground plane
        float distance;
    } cases[] = {
        {"triggers by default",
         {0, 1, 0},
         {0, 0, 1},
         100.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Zone",
         2.5f},
        {"triggers ignored",
         {0, 1, 0},
         {0, 0, 1},
         100.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         "Near",
         4.5f},
        {"direction not unit",
         {0, 1, 0},
         {0, 0, 7},
         100.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         "Near",
         4.5f},
        {"only the enemy layer",
         {0, 1, 0},
         {0, 0, 1},
         100.f,
         1u << kEnemies,
         QueryTriggerInteraction::Collide,
         "Far",
         9.5f},
        {"asked layer behind the default raycast mask",
         {0, 1, 0},
         {0, 0, 1},
         100.f,
         1u << LayerMask::kIgnoreRaycastLayer,
         QueryTriggerInteraction::UseGlobal,
         "Hidden",
         6.5f},
        {"too short",
         {0, 1, 0},
         {0, 0, 1},
         2.f,
         LayerMask::kEverything,
         QueryTriggerInteraction::Collide,
         nullptr,
         0},
        {"starts inside Near",
         {0, 1, 5},
         {0, 0, 1},
         100.f,
         1u << LayerMask::kDefaultLayer,
         QueryTriggerInteraction::Ignore,
         nullptr,
         0},
        {"backwards",
         {0, 1, 0},
         {0, 0, -1},
         100.f,
         LayerMask::kEverything,
         QueryTriggerInteraction::Collide,
         nullptr,
         0},
        {"down onto the ground",
         {0, 3, -3},
         {0, -1, 0},
         100.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "ground",
         3.f},
        {"ground layer not asked",
         {0, 3, -3},
         {0, -1, 0},
         100.f,
         1u,
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         0},
        {"down onto a box",
         {3, 3, 1},
         {0, -1, 0},
         100.f,
         LayerMask::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Aside",
         1.5f},
        {"zero direction",
         {0, 1, 0},
         {0, 0, 0},
         100.f,
         LayerMask::kEverything,
         QueryTriggerInteraction::Collide,
         nullptr,
         0},
        {"negative distance",
         {0, 1, 0},
         {0, 0, 1},
         -1.f,
         LayerMask::kEverything,
         QueryTriggerInteraction::Collide,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit result must agree with the one that fills it in.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found);
        ASSERT_EQ(found, c.expected != nullptr);
        // Skipping the misses also keeps the zero direction away from the normalize call below,
        // which would divide by zero.
        if (!found) continue;
        EXPECT_EQ(NameOf(hit.collider), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        const Vector3 dir = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + dir * c.distance)), 0.f, 1e-4f);
        // The rays that hit in this table strike a face or the ground head on, so the normal
        // points straight back along the ray and the dot product is -1.
        EXPECT_NEAR(glm::dot(hit.normal, dir), -1.f, 1e-4f);
    }

    // The global switch for triggers.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 1.f, 0.f), Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_EQ(NameOf(hit.collider), "Near");
}

TEST_F(PhysicsTest, QueriesSeeCollidersWhereCodeMovedThemWithoutAStep) {
    GameObject* box = Box("Box", Vector3(0.f, 1.f, 5.f));
    Steps(1);
    // There is no step between this move and the query, so the query itself has to pick up the new
    // position: the near face is at 20 - 0.5 = 19.5.
    box->transform()->SetPosition(Vector3(0.f, 1.f, 20.f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 1.f, 0.f), Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // A collider made this frame is seen at once too.
    Box("New", Vector3(0.f, 1.f, 8.f));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 1.f, 0.f), Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_EQ(NameOf(hit.collider), "New");
}

// Queries bring only what moved up to date: every way of moving or changing a collider
// between two queries must still reach them.
TEST_F(PhysicsTest, QueriesSeeEveryChangeSinceTheLastQuery) {
    const Vector3 from(0.f, 1.f, 0.f), ahead(0.f, 0.f, 1.f);
    // Carrier and Middle sit at the origin and have no colliders, so the box keeps its place when
    // it is attached and later moves only through its parents.
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* middle = GameObject::Create("Middle", carrier->transform());
    GameObject* box = Box("Box", Vector3(0.f, 1.f, 5.f));
    box->transform()->SetParent(middle->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, ahead, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // A grandparent's move (the parent in between not read since).
    carrier->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
    ASSERT_TRUE(Physics::Raycast(from, ahead, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
    // A move of the parent in between, then of the grandparent again before any query.
    middle->transform()->SetLocalPosition(Vector3(0.f, 0.f, -5.f));
    // The offsets add up to 5 - 5 + 2 = 2 for the box's centre, so its near face is at 1.5. A
    // query that missed either move would give another distance.
    carrier->transform()->SetPosition(Vector3(0.f, 0.f, 2.f));
    ASSERT_TRUE(Physics::Raycast(from, ahead, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    // Another layer, a changed size, a removed collider.
    box->SetLayer(3);
    EXPECT_FALSE(Physics::Raycast(from, ahead, hit, 100.f, LayerMask::FromLayers({0})));
    ASSERT_TRUE(Physics::Raycast(from, ahead, hit, 100.f, LayerMask::FromLayers({3})));
    // The centre stays at z = 2 and the half size grows to 1.5, which brings the near face to 0.5.
    box->GetComponent<BoxCollider>()->SetSize(Vector3(3.f));
    ASSERT_TRUE(Physics::Raycast(from, ahead, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(from, ahead, hit));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(from, ahead, hit));
    DestroyImmediate(box);
    EXPECT_FALSE(Physics::Raycast(from, ahead, hit));
}

TEST_F(PhysicsTest, RaycastAllKeepsTheNearestHitsInOrder) {
    // Boxes are created from the farthest to the nearest, B0 at z = 10 down to B5 at z = 0, so
    // hits returned in creation order would fail the check.
    for (int i = 0; i < 6; ++i) Box("B" + std::to_string(i), Vector3(0.f, 1.f, 10.f - 2.f * i));
    RaycastHit hits[4];
    // Six boxes lie on the ray and the buffer holds four. The two farthest, B1 and B0, must be the
    // ones dropped, not whichever were found last.
    ASSERT_EQ(Physics::RaycastAll(Vector3(0.f, 1.f, -5.f), Vector3(0.f, 0.f, 1.f), hits), 4);
    const char* expected[] = {"B5", "B4", "B3", "B2"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NameOf(hits[i].collider), expected[i]) << i;
    EXPECT_EQ(Physics::RaycastAll(Vector3(0.f, 1.f, -5.f), Vector3(0.f, 0.f, 1.f), std::span<RaycastHit>()),
              0);
    // Down through B5 onto the ground: the ground plane counts as a hit with no collider.
    ASSERT_EQ(Physics::RaycastAll(Vector3(0.f, 5.f, 0.f), Vector3(0.f, -1.f, 0.f), hits), 2);
    EXPECT_EQ(NameOf(hits[0].collider), "B5");
    EXPECT_EQ(hits[1].collider, nullptr);
    EXPECT_NEAR(hits[1].distance, 5.f, 1e-4f);
    // A direction that is not a number finds nothing rather than a hit at a NaN distance.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Physics::RaycastAll(Vector3(0.f, 5.f, 0.f), Vector3(nan, -1.f, 0.f), hits), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f, 5.f, 0.f), Vector3(nan, -1.f, 0.f), hit));
}

TEST_F(PhysicsTest, SphereCastReportsWhereTheSphereFirstTouches) {
    Box("Wall", Vector3(0.f, 1.f, 5.f));  // faces at x = ±0.5, z = 4.5
    // Lies behind the casts that start at z = 0 and go forwards, and is the first thing met by the
    // one that starts at z = -10.
    Sphere("Ball", Vector3(0.f, 1.f, -5.f), 1.f);
    Steps(1);
    // The distance is how far the sphere's centre travels, so face on it is 4.5 - 0.5 = 4. For the
    // grazing case the centre passes 0.4 from the wall's edge, and the square root of 0.25 - 0.16
    // is 0.3, which gives 4.2. At x = 1.1 the gap of 0.6 exceeds the radius. The round target is
    // touched with the centres 1.5 apart, at z = -6.5, after 3.5.
    struct Case {
        const char* label;
        Vector3 origin;
        float radius, maxDistance;
        const char* expected;
        float distance;
        Vector3 point;
    } cases[] = {
        {"face on", {0, 1, 0}, 0.5f, 100.f, "Wall", 4.f, {0, 1, 4.5f}},
        // The ray alone passes the wall by; the sphere grazes its edge.
        {"grazing the side", {0.9f, 1, 0}, 0.5f, 100.f, "Wall", 4.5f - 0.3f, {0.5f, 1, 4.5f}},
        {"passing by", {1.1f, 1, 0}, 0.5f, 100.f, nullptr, 0, {}},
        {"zero radius is a ray", {0, 1, 0}, 0.f, 100.f, "Wall", 4.5f, {0, 1, 4.5f}},
        {"stops short", {0, 1, 0}, 0.5f, 3.9f, nullptr, 0, {}},
        {"round target", {0, 1, -10}, 0.5f, 100.f, "Ball", 3.5f, {0, 1, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool found =
            Physics::SphereCast(c.origin, c.radius, Vector3(0.f, 0.f, 1.f), hit, c.maxDistance,
                                LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Collide);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(NameOf(hit.collider), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.f, 1e-3f);
    }
    // A sphere that starts touching the wall does not hit it.
    RaycastHit hit;
    // From z = 4.2 the sphere reaches to 4.7, already past the face at 4.5. This is the
    // counterpart of a ray that starts inside a box.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.f, 1.f, 4.2f), 0.5f, Vector3(0.f, 0.f, 1.f), hit, 100.f, 1u));
}

TEST_F(PhysicsTest, OverlapSphereFillsAtMostTheBuffer) {
    // The order of overlap results is not part of the check, so the expected colliders are
    // gathered in a set.
    std::set<Collider*> near;
    for (int i = 0; i < 10; ++i)
        near.insert(Sphere("S" + std::to_string(i), Vector3(0.1f * i, 1.f, 0.2f * i), 0.2f)
                        ->GetComponent<Collider>());
    Box("FarAway", Vector3(0.f, 1.f, 30.f));
    Box("Zone", Vector3(0.f, 1.f, 1.f), Vector3(0.5f), true);
    GameObject* enemy = Sphere("Enemy", Vector3(0.5f, 1.f, 0.5f), 0.2f);
    enemy->SetLayer(8);
    Steps(1);

    Collider* buffer[32] = {};
    const Vector3 centre(0.5f, 1.f, 1.f);
    const int all =
        Physics::OverlapSphere(centre, 3.f, buffer, LayerMask::kEverything, QueryTriggerInteraction::Ignore);
    // The ten spheres and Enemy make 11. The trigger Zone is left out by the Ignore setting, and
    // the ground plane is not counted although the query sphere reaches below it.
    ASSERT_EQ(all, 11);
    std::set<Collider*> found(buffer, buffer + all);
    // The set drops repeated pointers, so a size of 11 also shows that no collider was reported
    // twice.
    EXPECT_EQ(found.size(), 11u);
    // std::includes needs both ranges sorted the same way, which two sets of the same type
    // provide.
    EXPECT_TRUE(std::includes(found.begin(), found.end(), near.begin(), near.end()));
    EXPECT_TRUE(found.count(enemy->GetComponent<Collider>()));

    struct Case {
        const char* label;
        size_t room;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        int expected;
    } cases[] = {
        {"capped", 4, LayerMask::kEverything, QueryTriggerInteraction::Ignore, 4},
        {"room for one", 1, LayerMask::kEverything, QueryTriggerInteraction::Ignore, 1},
        {"no room", 0, LayerMask::kEverything, QueryTriggerInteraction::Ignore, 0},
        {"more room than hits", 32, LayerMask::kEverything, QueryTriggerInteraction::Ignore, 11},
        {"with triggers", 32, LayerMask::kEverything, QueryTriggerInteraction::Collide, 12},
        {"one layer", 32, 1u << 8, QueryTriggerInteraction::Collide, 1},
        {"no layer", 32, LayerMask::kNothing, QueryTriggerInteraction::Collide, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Old results are wiped before the call, so a slot that is not null afterwards was written
        // by this query.
        std::fill(std::begin(buffer), std::end(buffer), nullptr);
        const int n =
            Physics::OverlapSphere(centre, 3.f, std::span<Collider*>(buffer, c.room), c.mask, c.triggers);
        EXPECT_EQ(n, c.expected);
        for (int i = 0; i < n; ++i) EXPECT_NE(buffer[i], nullptr);
        // Checks the whole array past the returned count and not just up to the room given. With
        // room for 4, slots 4 to 31 must stay null even though 11 colliders match.
        for (size_t i = static_cast<size_t>(n); i < 32; ++i)
            EXPECT_EQ(buffer[i], nullptr) << "written past " << n;
    }
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.f, 1.f, 15.f), 1.f, buffer), 0);
    // Touching counts; the ground plane is never in the results.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.f, 1.f, 28.f), 1.5f, buffer), 1);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.f, -1.f, -5.f), 0.5f, buffer), 0);
}
