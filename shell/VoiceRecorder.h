#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/services/DeviceServices.h"

namespace mosaic {

// Where recorded PCM comes from: interleaved signed 16-bit frames.
class VoiceCaptureSource {
public:
    virtual ~VoiceCaptureSource() = default;
    // Opens and starts capturing; false with a reason when it cannot.
    virtual bool start(int sampleRate, int channels, std::string& error) = 0;
    // Copies up to maxFrames of what was captured so far; returns the count.
    virtual size_t read(int16_t* frames, size_t maxFrames) = 0;
    virtual void stop() = 0;
};

// The microphone through OpenAL capture. An empty device name is the
// system's default capture device.
class OpenALVoiceCaptureSource : public VoiceCaptureSource {
public:
    explicit OpenALVoiceCaptureSource(std::string deviceName = std::string());
    ~OpenALVoiceCaptureSource() override;
    bool start(int sampleRate, int channels, std::string& error) override;
    size_t read(int16_t* frames, size_t maxFrames) override;
    void stop() override;

private:
    std::string _deviceName;
    void* _device = nullptr;  // ALCdevice*
    int _channels = 0;
};

// What one conversion did, for the log and for tests.
struct Mp3ConversionStats {
    int64_t frames = 0;
    int encodeCalls = 0;
    int flushCalls = 0;
    int largestEncodeBytes = 0;
};

// One recording: the microphone to a CAF file (16-bit PCM, 11025 Hz, two
// channels), converted to MP3 with LAME when it stops.
class UserRecord {
public:
    static constexpr int kSampleRate = 11025;
    static constexpr int kChannels = 2;
    // Frames per encode call and the encoder's worst case for that many.
    static constexpr int kPcmFrames = 8192;
    static constexpr int kMp3BufferBytes = 17440;

    using CaptureFactory = std::function<std::unique_ptr<VoiceCaptureSource>()>;

    UserRecord();
    ~UserRecord();
    UserRecord(const UserRecord&) = delete;
    UserRecord& operator=(const UserRecord&) = delete;

    void setCaptureFactory(CaptureFactory factory);

    // Starts recording folder + name + ".caf" (blanks removed from the name;
    // nothing inserted after the folder); returns the MP3 path to come. A
    // missing capture device is logged and leaves no recording, so the
    // conversion then fails.
    std::string beginRecord(const std::string& folder, const std::string& name);
    // Stops, converts and sets the audio file (empty when the conversion failed).
    void stopRecord();
    // Converts the recording; true when the MP3 was written.
    bool transformCAFToMP3();
    // The last converted MP3, or "" when the last conversion failed.
    const std::string& getAudioFile() const { return audioFileSavePath; }
    // Switches the audio output back to playback: nothing to switch here.
    static void changeSpearker();

    const std::string& getRecordPath() const { return recordUrl; }
    const std::string& getMp3Path() const { return mp3FilePath; }
    bool isCapturing() const { return _capture != nullptr; }
    const Mp3ConversionStats& getLastConversionStats() const { return _lastStats; }

    // Reads any libsndfile-readable recording (CAF, WAV...; one or two
    // channels of any rate) and writes an MP3 with LAME (default VBR mode).
    // False, with nothing left at outPath, when it cannot.
    static bool convertToMp3(const std::string& inPath, const std::string& outPath, Mp3ConversionStats* stats,
                             std::string* error);

    std::string description() const;

private:
    void captureLoop();
    void stopCapture();

    std::string filePath;
    std::string fileName;
    std::string recordUrl;
    std::string mp3FilePath;
    std::string audioFileSavePath;

    CaptureFactory _factory;
    std::unique_ptr<VoiceCaptureSource> _capture;
    void* _sndfile = nullptr;  // SNDFILE* of the CAF being written
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    Mp3ConversionStats _lastStats;
};

// The recorder services the scripts reach as class methods of
// "AppController": initRecorder, startRecord:lajioc:, endRecord:.
class VoiceRecorder {
public:
    static VoiceRecorder* getInstance();

    VoiceRecorder();
    ~VoiceRecorder();

    // The one recording object, made on first use.
    UserRecord* initRecorder();
    // "" while a recording runs; else starts one and returns its MP3 path.
    std::string startRecord(const std::string& folder, const std::string& name);
    // Ignored while idle; else stops, converts and sends eventName with the
    // MP3 path (or "" when there is no MP3) before it returns.
    void endRecord(const std::string& eventName);
    bool isRecording() const { return _recording; }

    void setScriptEventSink(ScriptEventSink sink);
    void setCaptureFactory(UserRecord::CaptureFactory factory);

private:
    std::unique_ptr<UserRecord> _record;
    UserRecord::CaptureFactory _factory;
    ScriptEventSink _sink;
    bool _recording = false;
};

}  // namespace mosaic
