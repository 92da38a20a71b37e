/*
 * Checks a writer that puts a string into a label one character at a time. The fixture creates the
 * writer, reached through its static instance, and a label; the tests step the headless host and
 * compare the label with the time passed. The writer's coroutine handle tells whether a write is
 * still running.
 */
#include <gtest/gtest.h>

#include "platform/HeadlessHost.h"
#include "platform/Text.h"
#include "ui/TextWritingEffect.h"

using namespace engine;

namespace {

class TextWritingEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextWritingEffect::ResetStaticsForTests();
        GameObject::Create("TextWritingEffect")->AddComponent<TextWritingEffect>();
        label = GameObject::Create("Label")->AddComponent<Text>();
        // The old text lets a result of just "a" prove that writing replaces the content and does
        // not append to it.
        label->SetText("old");
    }
    void TearDown() override { TextWritingEffect::ResetStaticsForTests(); }

    HeadlessHost host;
    Text* label = nullptr;
};

}  // namespace

TEST_F(TextWritingEffectTest, WritesOneCharacterPerDelayStartingAtOnce) {
    TextWritingEffect::instance()->WriteText(label, "abc", 0.1f);
    EXPECT_EQ(label->text(), "a");
    host.StepSeconds(0.1f);
    EXPECT_EQ(label->text(), "ab");
    host.StepSeconds(0.1f);
    EXPECT_EQ(label->text(), "abc");
    EXPECT_TRUE(TextWritingEffect::instance()->textWritingCor.IsRunning())
        << "the last delay is still waited";
    host.StepSeconds(0.1f);
    EXPECT_FALSE(TextWritingEffect::instance()->textWritingCor.IsRunning());
}

TEST_F(TextWritingEffectTest, SecondWriteRestartsFromAnEmptyLabel) {
    TextWritingEffect* writer = TextWritingEffect::instance();
    writer->WriteText(label, "abcdef", 0.1f);
    // One character at once and two more after 0.2 s make three.
    host.StepSeconds(0.2f);
    ASSERT_EQ(label->text(), "abc");
    writer->WriteText(label, "xyz", 0.1f);
    EXPECT_EQ(label->text(), "x");
    // Long enough for a surviving first write to add its letters, so an exact "xyz" shows it was
    // stopped.
    host.StepSeconds(0.5f);
    EXPECT_EQ(label->text(), "xyz");
}

TEST_F(TextWritingEffectTest, MinusOneTakesTheDefaultDelay) {
    TextWritingEffect* writer = TextWritingEffect::instance();
    writer->delayBetweenCharacters = 0.5f;
    // 0.4 s falls short of the default 0.5 s and 0.55 s passes it.
    writer->WriteText(label, "ab", -1);
    host.StepSeconds(0.4f);
    EXPECT_EQ(label->text(), "a");
    host.StepSeconds(0.15f);
    EXPECT_EQ(label->text(), "ab");
}

TEST_F(TextWritingEffectTest, MultiByteCharactersAreWrittenWhole) {
    // The euro sign takes three bytes in UTF-8, so writing byte by byte would show a broken
    // character.
    TextWritingEffect::instance()->WriteText(label, "€5", 0.1f);
    EXPECT_EQ(label->text(), "€");
    host.StepSeconds(0.1f);
    EXPECT_EQ(label->text(), "€5");
}

TEST_F(TextWritingEffectTest, StopsWhenTheLabelIsGone) {
    TextWritingEffect::instance()->WriteText(label, "abcdef", 0.1f);
    Destroy(label->gameObject());
    host.StepSeconds(0.3f);
    EXPECT_FALSE(TextWritingEffect::instance()->textWritingCor.IsRunning());
}
