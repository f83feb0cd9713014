// Copies a scene knows play will make: the room asked for with the
// first one holds them all, so that making them in play takes no block from the heap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/RecycledBlocks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class RoomForCopiesTest : public test::SceneFixture {};

TEST_F(RoomForCopiesTest, TheRoomAskedWithTheFirstCopyHoldsTheCopiesPlayMakes) {
    constexpr std::size_t kMore = 150;
    Object& root = scene().CreateTemplateObject("Crate");
    root.AddComponent<Rigidbody>().isKinematic = true;
    root.AddComponent<BoxCollider>().isTrigger = true;
    scene().CreateTemplateObject("Lid", &root.transform()).AddComponent<BoxCollider>().isTrigger = true;
    const ObjectTemplate& crate = scene().AddTemplate("Crate", root);
    Step();
    ASSERT_NE(scene().InstantiateWithRoom(crate, kMore), nullptr);
    Step();
    scene().MakeRoomForPlay();
    RecycledBlocks::TopUp();

    const std::size_t requests = RecycledBlocks::HeapRequests();
    std::vector<Object*> copies;
    for (std::size_t i = 0; i < kMore; ++i) {
        copies.push_back(scene().Instantiate(crate));
        copies.back()->transform().SetPosition({0.0f, 0.0f, 3.0f * static_cast<float>(i)});
    }
    Step();
    EXPECT_EQ(RecycledBlocks::HeapRequests(), requests) << "the copies made in play asked the heap";
    EXPECT_EQ(copies.back()->transform().ChildCount(), 1u);
}

}  // namespace
}  // namespace rs
