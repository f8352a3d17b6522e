// Owners and children: attaching and detaching with the world placement and the busy counts, the
// camera's exception, the finders, cargo space, killing and removing children, and the order in
// which a node is taken apart.
#include <gtest/gtest.h>

#include "scene/curves/field_selectors.h"
#include "scene/links/terrain_alignment.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class NodeTreeTest : public SceneTest {};

TEST_F(NodeTreeTest, AttachingKeepsTheWorldPlacementAndTakesTheNodeOutOfTheWorld) {
    auto* owner = new TestEffect();
    auto* node = new TestEffect();
    owner->setLocalPosition(4, 0, 0);
    node->setLocalPosition(10, 0, 0);
    view.addTransform(node);
    // Forgets the call made by addTransform, so that the journal holds only what attaching does.
    view.calls.clear();

    // The result is the previous owner: null here, and the owner itself when the call is repeated
    // below.
    EXPECT_EQ(node->attachToOwner(owner), nullptr);
    EXPECT_FALSE(view.holds(node));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"remove"}));
    // The local position is recomputed against the owner, 10 - 4 = 6, which is what keeps the
    // world position at 10.
    ExpectVecNear(node->getLocalPosition(), {6, 0, 0});
    ExpectVecNear(node->getWorldPosition(), {10, 0, 0});
    EXPECT_EQ(node->owner, owner);
    ASSERT_EQ(owner->children.size(), 1u);
    EXPECT_EQ(owner->children[0], node);
    // The creator's reference and the child list's.
    EXPECT_EQ(node->refCount, 2u);

    // Attaching to the owner it has changes nothing.
    view.calls.clear();
    // A second entry in the child list would count the node twice, so the repeated call must leave
    // both the list and the world alone.
    EXPECT_EQ(node->attachToOwner(owner), owner);
    EXPECT_EQ(owner->children.size(), 1u);
    EXPECT_TRUE(view.calls.empty());

    // Under a rotated owner the world placement still holds.
    auto* turned = new TestEffect();
    // With a rotation in the owner, subtracting positions is no longer enough; the node's
    // placement has to go through the inverse of the owner's whole matrix.
    turned->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(0.7f), gfx::MatrixTranslation(-3, 2, 8)));
    node->detachFromOwner();
    node->attachToOwner(turned);
    ExpectVecNear(node->getWorldPosition(), {10, 0, 0});
    // Drops the test's reference. The list of the turned owner still holds the node until that
    // owner is released as well.
    node->Release();
    owner->Release();
    turned->Release();
}

TEST_F(NodeTreeTest, BusyCountsMoveWithTheNodeAlongTheChain) {
    auto* top = new TestEffect();
    auto* middle = new TestEffect();
    auto* node = new TestEffect();
    middle->attachToOwner(top);
    node->busyCount = 1;  // as while it runs a command
    // The clock is set by hand because idleSince is stamped from it; the jump from 7 to 9 tells
    // the attach stamp from the detach stamp.
    gEngineTime = 7.0f;

    // The node's count is added to each owner up the chain, not just to the nearest one, and its
    // own count stays as it was.
    node->attachToOwner(middle);
    EXPECT_EQ(node->busyCount, 1);
    EXPECT_EQ(middle->busyCount, 1);
    EXPECT_EQ(top->busyCount, 1);
    EXPECT_EQ(node->idleSince, 7.0f);  // stamped when its count was moved

    gEngineTime = 9.0f;
    // Detaching takes the same count off both owners again. If one level were missed, that owner
    // would look busy for good.
    EXPECT_EQ(node->detachFromOwner(), middle);
    EXPECT_EQ(node->busyCount, 1);
    EXPECT_EQ(middle->busyCount, 0);
    EXPECT_EQ(top->busyCount, 0);
    EXPECT_EQ(middle->idleSince, 9.0f);
    EXPECT_EQ(top->idleSince, 9.0f);
    EXPECT_TRUE(middle->children.empty());
    // Detached into the world: the world holds it now, next to its creator.
    EXPECT_TRUE(view.holds(node));
    EXPECT_EQ(node->refCount, 2u);
    EXPECT_EQ(node->owner, nullptr);
    // With no owner left there is nothing to detach, and null comes back.
    EXPECT_EQ(node->detachFromOwner(), nullptr);

    // The view still holds the node after this release, as detaching put it into the world.
    node->Release();
    middle->Release();
    top->Release();
}

TEST_F(NodeTreeTest, ACameraIsNeverInAChildListNorPutBackIntoTheWorld) {
    auto* owner = new TestEffect();
    auto* camera = new TestEffect();
    // The type code alone brings on the camera's treatment; the object is otherwise the same test
    // effect as elsewhere.
    camera->typeCode = kClassCamera;
    camera->busyCount = 2;
    camera->attachToOwner(owner);
    EXPECT_EQ(camera->owner, owner);
    EXPECT_TRUE(owner->children.empty());
    // The owner pointer and the busy count work as for other nodes, and only the child list is
    // skipped.
    EXPECT_EQ(owner->busyCount, 2);
    camera->detachFromOwner();
    EXPECT_FALSE(view.holds(camera));
    EXPECT_EQ(owner->busyCount, 0);
    // Neither a child list nor the world took a reference, so the creator's is the one left.
    EXPECT_EQ(camera->refCount, 1u);
    camera->Release();
    owner->Release();
}

TEST_F(NodeTreeTest, ANodeCannotBeAttachedBelowItself) {
    auto* top = new TestEffect();
    auto* child = AddChild(*top);
    // Letting this through would close the owner chain into a ring, and a walk up it, such as the
    // one that moves busy counts, would not end.
    EXPECT_EQ(top->attachToOwner(child), nullptr);
    EXPECT_EQ(top->owner, nullptr);
    EXPECT_EQ(top->attachToOwner(top), nullptr);
    // Both refusals are logged: the one below its own child and the one below itself.
    EXPECT_EQ(log.Count("cannot be attached below itself"), 2);
    top->Release();
}

TEST_F(NodeTreeTest, DetachingAMoveTypeOneNodeStandsItOnTheTerrainLookingAhead) {
    // The lambda captures nothing, so what it records goes into statics. The counter is reset
    // because a static keeps its value if the test is repeated in one process.
    static gfx::Vec3 lookedAt;
    static int calls = 0;
    calls = 0;
    SetTerrainAligner([](enTransform&, const gfx::Vec3* lookAt) {
        ++calls;
        lookedAt = *lookAt;
    });
    auto* owner = new TestEffect();
    owner->setLocalPosition(5, 0, 0);
    TestEffect* node = AddChild(*owner);
    node->moveType = 1;
    node->setLocalPosition(1, 2, 3);
    // AddChild leaves the child's reference with the owner's list, so the test takes one of its
    // own for the release at the end.
    node->AddRef();
    node->detachFromOwner();
    EXPECT_EQ(calls, 1);
    // The world position is (5 + 1, 2, 3), taken after the detach; one unit along the forward axis
    // gives z = 4.
    ExpectVecNear(lookedAt, {6, 2, 4});  // its position plus its forward axis (0, 0, 1)
    // With moveType 0 the same attach and detach must leave the call count at 1.
    node->moveType = 0;
    node->attachToOwner(owner);
    node->detachFromOwner();
    EXPECT_EQ(calls, 1);
    // The aligner is global, so it is taken out before other tests run.
    SetTerrainAligner(nullptr);
    node->Release();
    owner->Release();
}

TEST_F(NodeTreeTest, SetTransformOwnerAttachesOrDetaches) {
    auto* owner = new TestEffect();
    auto* node = new TestEffect();
    node->setTransformOwner(owner);
    EXPECT_EQ(node->getTransformOwner(), owner);
    // A null owner means a detach, and the node goes back into the world as with detachFromOwner.
    node->setTransformOwner(nullptr);
    EXPECT_EQ(node->getTransformOwner(), nullptr);
    EXPECT_TRUE(view.holds(node));
    node->Release();
    owner->Release();
}

TEST_F(NodeTreeTest, FindersWalkChildrenInOrderAndShareTheirCounter) {
    // The tree is root with a (5), b (6) and e (7) as children, below (7) under a, and c (7) and d
    // (5) under b. The kinds repeat at different depths so that a search of the direct children
    // and a full walk give different answers.
    TestEffect root(0);
    TestEffect* a = AddChild(root, 5);
    TestEffect* below = AddChild(*a, 7);  // under a match: never searched
    TestEffect* b = AddChild(root, 6);
    TestEffect* c = AddChild(*b, 7);
    TestEffect* d = AddChild(*b, 5);
    TestEffect* e = AddChild(root, 7);
    (void)below;

    // findEffect looks at direct children only: kind 7 gives e although two others lie deeper, and
    // a second kind 5 is not found because d is a grandchild.
    EXPECT_EQ(root.findEffect(7, 0), e);
    EXPECT_EQ(root.findEffect(5, 0), a);
    EXPECT_EQ(root.findEffect(5, 1), nullptr);
    struct Case {
        int32_t kind, counter;
        enTransform* expected;
    };
    // The walk goes depth first in child order, so kind 7 is met as below, c and then e. The
    // counter says how many matches to pass over first.
    const Case cases[] = {{5, 0, a}, {5, 1, d}, {5, 2, nullptr}, {7, 0, below},
                          {7, 1, c}, {7, 2, e}, {7, 3, nullptr}};
    for (const Case& k : cases) {
        // The counter is taken by reference and counted down during the walk, so each case works
        // on its own copy.
        int32_t counter = k.counter;
        EXPECT_EQ(root.findEffectRecursive(k.kind, counter), k.expected) << k.kind << "/" << k.counter;
    }
    int32_t counter = 0;
    EXPECT_EQ(root.findEffectRecursive(6, counter), b);

    b->uid = 40;
    d->uid = 41;
    root.uid = 39;
    // The search by uid starts with the node it is called on, unlike the searches by kind, and
    // goes down to grandchildren.
    EXPECT_EQ(root.findByUID(39), &root);
    EXPECT_EQ(root.findByUID(41), d);
    EXPECT_EQ(root.findByUID(99), nullptr);

    // Kinds 6 and 7 now belong to the wanted factory class. Among the direct children these are b
    // and e; the kind 7 nodes further down are not counted, or below would come first.
    factory.usage[6] = 1;
    factory.usage[7] = 1;
    EXPECT_EQ(root.findEffectOfFactoryClass(nullptr), b);
    int32_t n = 1;
    EXPECT_EQ(root.findEffectOfFactoryClass(&n), e);
    n = 2;
    EXPECT_EQ(root.findEffectOfFactoryClass(&n), nullptr);
}

TEST_F(NodeTreeTest, FindEffectRecursiveWithCounterOneSkipsTheFirstMatchWithoutEnteringIt) {
    TestEffect root(0);
    TestEffect* first = AddChild(root, 5);
    AddChild(*first, 5);  // would be the second match if the walk entered the first
    TestEffect* sibling = AddChild(root, 5);
    // The first match takes the counter from 1 to 0 and the sibling is then returned at 0, leaving
    // it there.
    int32_t counter = 1;
    EXPECT_EQ(root.findEffectRecursive(5, counter), sibling);
    EXPECT_EQ(counter, 0);
}

TEST_F(NodeTreeTest, CargoSpaceCountsTheReservedAndTheHeldSpaceOfTheChildren) {
    TestEffect carrier;
    // The free space is 1 - 0.25 reserved - 2 * 0.25 held = 0.25.
    carrier.setCapacity(1.0f);
    carrier.addReservedSpace(0.25f);
    AddChild(carrier)->setHeldSpace(0.25f);
    AddChild(carrier)->setHeldSpace(0.25f);
    // A child that holds no space: it costs nothing above and survives the removal below, after
    // which 1 - 0.25 = 0.75 is free.
    AddChild(carrier);
    EXPECT_FLOAT_EQ(carrier.getFreeCargoSpace(), 0.25f);
    EXPECT_FLOAT_EQ(carrier.getFreeSpace(), 0.25f);
    carrier.removeSpaceHoldingEffects();
    EXPECT_EQ(carrier.children.size(), 1u);
    EXPECT_FLOAT_EQ(carrier.getFreeCargoSpace(), 0.75f);
}

TEST_F(NodeTreeTest, KillingAndRemovingChildren) {
    TestEffect node;
    TestEffect* a = AddChild(node, 3);
    TestEffect* b = AddChild(node, 3);
    AddChild(node, 4);
    // Marks the first living child of the kind and leaves it in the list. The second call
    // therefore passes over a and reaches b.
    node.killEffect(3);
    EXPECT_EQ(a->deadFlag, 1);
    EXPECT_EQ(b->deadFlag, 0);
    node.killEffect(3);
    EXPECT_EQ(b->deadFlag, 1);
    node.killEffect(3);  // none left alive: nothing happens
    EXPECT_EQ(node.children.size(), 3u);

    // With false just the first child of the kind is removed, and it may already be dead, as a is.
    // With true, further down, the whole kind goes.
    node.killEffectsOfKind(3, false);
    EXPECT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0], b);
    AddChild(node, 3);
    node.killEffectsOfKind(3, true);
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0]->getEffectType(), 4);

    TestEffect* kept = AddChild(node, 8);
    // The probe keeps the effect readable after the list has let go of it; others() at 0 means
    // that no reference but the probe's is left.
    RefProbe probe(kept);
    node.removeAllEffects();
    EXPECT_TRUE(node.children.empty());
    EXPECT_EQ(kept->deadFlag, 1);
    EXPECT_EQ(probe.others(), 0u);
}

TEST_F(NodeTreeTest, LifeOperations) {
    TestEffect node;
    node.age = 10.0f;
    // lifeTime is compared with the age, so a delay is added to the current age: 10 + 2 = 12.
    node.delayedDestroy(2.0f);
    EXPECT_EQ(node.lifeTime, 12.0f);
    EXPECT_EQ(node.suspend(), 1);
    EXPECT_EQ(node.suspended, 1);
    // Suspending moves the end of life out of reach. suspendedDestroy then sets a near end again,
    // 10 + 3 = 13, without lifting the suspension.
    EXPECT_EQ(node.lifeTime, 10.0f + 1e10f);
    node.suspendedDestroy(3.0f);
    EXPECT_EQ(node.lifeTime, 13.0f);
    node.resume();
    EXPECT_EQ(node.suspended, 0);
    EXPECT_TRUE(node.isAlive());
    // A dead flag of 2 is a state in between: the node is no longer alive, but getIsDead does not
    // report it until destroy() is called.
    node.setDeadFlag(2);
    EXPECT_FALSE(node.isAlive());
    EXPECT_FALSE(node.getIsDead());
    node.destroy();
    EXPECT_TRUE(node.getIsDead());
}

TEST_F(NodeTreeTest, DestructionKillsAndReleasesTheChildrenBeforeItRestoresItsFields) {
    // Declared first so that it is destroyed last: the survivor still writes its entry when the
    // probe lets go of it at the end of the test.
    std::vector<std::string> journal;
    auto* owner = new TestEffect(1, &journal);
    auto* node = new TestEffect(2, &journal);
    node->attachToOwner(owner);
    node->Release();  // the owner's list holds it
    TestEffect* child = AddChild(*node, 3, &journal);
    TestEffect* survivor = AddChild(*node, 4, &journal);
    RefProbe probe(survivor);
    survivor->addBusy(1);  // as while its script runs: counted up the chain
    EXPECT_EQ(owner->busyCount, 1);

    enInterpolator curve;
    // A constant curve, so the field reads 2 at whatever time it is sampled. The 7 set before it
    // is the value that would return if the curve were removed.
    curve.addKey(0, 2);
    curve.addKey(1, 2);
    curve.finalize(false);
    node->setScale(7, 1, 1);
    node->addInterpolator(curve, getFieldOffset(0), false);
    EXPECT_EQ(node->item.scale[0], 2.0f);
    // The child goes while its owner's curve still drives the field.
    float scaleSeenByChild = 0.0f;
    // Reading 7 here would mean that the node had dropped its curves before its children.
    child->onDestroy = [&] { scaleSeenByChild = child->owner->item.scale[0]; };

    journal.clear();
    owner->removeAllEffects();
    // The node's own entry comes first because its children are released in the course of its
    // destruction. Number 4 is missing since the probe still holds it.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed 2", "destroyed 3"}));
    EXPECT_EQ(scaleSeenByChild, 2.0f);
    // The child someone still holds is dead, no longer counts in the chain and forgets its owner.
    EXPECT_EQ(survivor->deadFlag, 1);
    EXPECT_EQ(survivor->owner, nullptr);
    // Its own count stays at 1; what was taken back is its share in the owners above it.
    EXPECT_EQ(survivor->busyCount, 1);
    EXPECT_EQ(owner->busyCount, 0);
    owner->Release();
}

TEST_F(NodeTreeTest, ALoopingCurveGivesItsFieldBackWhenTheNodeDropsIt) {
    TestEffect node;
    enInterpolator curve;
    curve.addKey(0, 2);
    curve.addKey(1, 4);
    curve.finalize(false);
    node.setScale(7, 1, 1);
    // The last argument is false for a looping curve. Such a curve hands back the value it found,
    // 7, when it is removed, while a curve added with true leaves its end value.
    node.addInterpolator(curve, getFieldOffset(0), false);
    EXPECT_NE(node.item.scale[0], 7.0f);
    node.removeAllInterpolators();
    EXPECT_EQ(node.item.scale[0], 7.0f);
}

TEST_F(NodeTreeTest, TheKeptHelicopterMoverIsReleasedWithTheNode) {
    auto* node = new TestEffect();
    TestEffect* mover = AddChild(*node, 9);
    // The mover has two holders, the child list and helicopterMover, and each needs a reference of
    // its own, because both are given up when the node goes.
    mover->AddRef();
    node->helicopterMover = mover;
    RefProbe probe(mover);
    node->Release();
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_EQ(mover->deadFlag, 1);
}

TEST_F(NodeTreeTest, IsBusyLooksAtTheCommandsOfTheNodeAndItsChildren) {
    TestEffect node;
    TestEffect* child = AddChild(node);
    EXPECT_FALSE(node.isBusy());
    // The command sits on a grandchild, so isBusy has to look further than the direct children.
    // Command 0, the default, does not count as busy.
    AddChild(*child)->currentCommand.command = 4;
    EXPECT_TRUE(node.isBusy());
}

}  // namespace
