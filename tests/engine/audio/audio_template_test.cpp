// Audio sources made from object templates: the clip comes through the audio system before the source
// wakes, so playOnAwake plays it.

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "tests/support/log_capture.h"
#include "wav_builder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds the whole path from files to a playing source in a temporary folder: a short WAV, a
// template that names it, and the resources, registry, template library and audio system that join
// them. Instantiating the template makes the source, and the audio system supplies its clip by
// name from the same resources. The resources and the attached scene must be in place before a
// template is instantiated.
class AudioTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/frog-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder + "/Sound");
        fs::create_directories(folder + "/Player");
        auto wav = test::makeWav({}, 22050); // half a second
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything reads it.
        std::ofstream(folder + "/Sound/win.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        std::ofstream(folder + "/Player/Speaker.json") << R"({ "name": "Speaker", "components": [
            { "type": "AudioSource", "clip": "Sound/win", "loop": false, "volume": 0.5, "mute": false,
              "playOnAwake": true } ] })";
        resources = std::make_unique<Resources>(files, folder);
        audio.setResources(resources.get());
        audio.attach(scene);
        registerAudioComponents(registry);
        library = std::make_unique<TemplateLibrary>(*resources, registry);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string folder;
    PosixFileSystem files;
    // Declared before the library and the audio system, which both use it, so it is destroyed
    // after them.
    std::unique_ptr<Resources> resources;
    ComponentRegistry registry;
    std::unique_ptr<TemplateLibrary> library;
    AudioSystem audio; // outlives the scene
    Scene scene;
};

} // namespace

TEST_F(AudioTemplates, ClipArrivesBeforeTheSourceWakesSoPlayOnAwakePlays) {
    Object* speaker = library->instantiate("Player/Speaker", scene);
    ASSERT_NE(speaker, nullptr);
    AudioSource& source = *speaker->getComponent<AudioSource>();
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.clip()->name(), "win");
    EXPECT_DOUBLE_EQ(source.clip()->length(), 0.5);
    EXPECT_EQ(source.volume(), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    // Compares pointers: asking by the same name must return the very clip the source holds.
    EXPECT_EQ(audio.clip("Sound/win"), source.clip()) << "read once, shared";
}

TEST_F(AudioTemplates, AMissingClipIsReportedOnce) {
    test::LogCapture log;
    EXPECT_EQ(audio.clip("Sound/none"), nullptr);
    // The second request fails again but adds no line, so the system has to remember which names
    // it has reported.
    EXPECT_EQ(audio.clip("Sound/none"), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}
