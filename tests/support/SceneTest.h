#pragma once
// What the game's scene tests share: the managers' statics as a fresh process has them, at
// the start and the end of each test (MonoSingletonStatics), the screen at its defaults,
// memory services (preferences, files, analytics) installed for the test's length, and the
// managers' expected lines ("No instance of ... found") kept out of the output; a test that
// checks a line reads `logs`, or opens its own capture, which sees every line too.
//
// The world is the scene's own: a member declared in the derived fixture is made after the
// services and goes before them. A fixture that starts a fresh world in the same test (an
// application restart) resets the managers between the two with ResetManagers().
#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        ResetManagers();
        engine::Screen::ResetToDefaults();
    }
    ~SceneTest() override { ResetManagers(); }

    static void ResetManagers() { MonoSingletonStatics::ResetAll(); }

    engine::LogCapture logs;
    engine::MemoryPrefs prefs;
    engine::MemoryFileStore files;
    engine::RecordingAnalytics analytics;

private:
    engine::ScopedServices services_{engine::ServiceSet{&prefs, &files, nullptr, &analytics}};
};
