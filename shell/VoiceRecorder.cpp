/*
 * Records the microphone into a CAF file on a worker thread and turns that file into an MP3 when
 * the recording ends. VoiceRecorder owns a single UserRecord; UserRecord asks its factory for a
 * capture source, and the worker thread moves frames from that source into the file. Ending a
 * recording joins the thread, closes source and file, converts, and then hands the MP3 path to the
 * event sink, all on the calling thread. The atomic stop flag is the signal between the two
 * threads; the other shared members are set before the thread starts and released after it is
 * joined.
 */
#include "shell/VoiceRecorder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <lame/lame.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/audio/linux/AudioLibraryQuiet.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

// Drops every space but no other white space: "my voice 1.mp3" becomes "myvoice1.mp3". Callers
// apply it to the file name alone, so a folder with spaces in its path still works.
std::string voiceRecorderWithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

// ---- OpenAL capture ---------------------------------------------------------

OpenALVoiceCaptureSource::OpenALVoiceCaptureSource(std::string deviceName) : _deviceName(std::move(deviceName)) {}

OpenALVoiceCaptureSource::~OpenALVoiceCaptureSource() { stop(); }

// _device is set only once capture is running, so after a failed start read() returns 0 and stop()
// does nothing.
bool OpenALVoiceCaptureSource::start(int sampleRate, int channels, std::string& error) {
    if (channels != 1 && channels != 2) {
        error = "only one or two channels can be captured";
        return false;
    }
    const ALCenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // Room for a second of sound between two reads.
    ALCdevice* device = nullptr;
    {
        // The error below says why, once.
        AudioLibraryQuiet quiet;
        // The buffer size counts frames, not bytes, so passing the sample rate gives one second. A
        // null name selects the default device.
        device = alcCaptureOpenDevice(_deviceName.empty() ? nullptr : _deviceName.c_str(), ALCuint(sampleRate),
                                      format, ALCsizei(sampleRate));
    }
    if (!device) {
        error = _deviceName.empty() ? "no capture device" : "no capture device \"" + _deviceName + "\"";
        return false;
    }
    alcCaptureStart(device);
    // alcCaptureStart returns nothing, so the device's error state is the only sign of a failed
    // start.
    if (alcGetError(device) != ALC_NO_ERROR) {
        alcCaptureCloseDevice(device);
        error = "the capture device did not start";
        return false;
    }
    _device = device;
    _channels = channels;
    return true;
}

// Counts are in frames: with two channels the caller's buffer needs room for 2 * maxFrames
// samples.
size_t OpenALVoiceCaptureSource::read(int16_t* frames, size_t maxFrames) {
    auto* device = static_cast<ALCdevice*>(_device);
    if (!device) return 0;
    ALCint available = 0;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    // Asking OpenAL for more frames than it holds is an error, so the request is capped at what is
    // available. The inner max keeps a negative count from becoming a huge size_t.
    const size_t count = std::min(size_t(std::max(available, 0)), maxFrames);
    if (count > 0) alcCaptureSamples(device, frames, ALCsizei(count));
    return count;
}

// Clearing _device makes a second call harmless; one comes whenever the destructor follows an
// explicit stop.
void OpenALVoiceCaptureSource::stop() {
    auto* device = static_cast<ALCdevice*>(_device);
    if (!device) return;
    alcCaptureStop(device);
    alcCaptureCloseDevice(device);
    _device = nullptr;
}

// ---- one recording ------------------------------------------------------------

UserRecord::UserRecord() : _factory([] { return std::make_unique<OpenALVoiceCaptureSource>(); }) {}

UserRecord::~UserRecord() { stopCapture(); }

// An empty factory restores the OpenAL microphone. The change takes effect at the next
// beginRecord; a capture already running keeps its source.
void UserRecord::setCaptureFactory(CaptureFactory factory) {
    _factory = factory ? std::move(factory) : CaptureFactory([] { return std::make_unique<OpenALVoiceCaptureSource>(); });
}

// Ends any running capture first, because the worker thread still uses recordUrl and the open
// file. With folder "/tmp/" and name "a b" the files are /tmp/ab.caf and /tmp/ab.mp3. The MP3 path
// is returned even when capture could not start; isCapturing() tells the two apart.
std::string UserRecord::beginRecord(const std::string& folder, const std::string& name) {
    stopCapture();
    fileName = voiceRecorderWithoutBlanks(name + ".mp3");
    filePath = folder;
    log("beginRecord name: %s || %s", folder.c_str(), fileName.c_str());
    recordUrl = folder + voiceRecorderWithoutBlanks(name + ".caf");
    mp3FilePath = folder + fileName;
    // Each recording replaces the files of the same names: a failed one must
    // not leave the previous recording to be converted in its place.
    std::remove(recordUrl.c_str());
    std::remove(mp3FilePath.c_str());

    std::string error;
    std::unique_ptr<VoiceCaptureSource> source = _factory ? _factory() : nullptr;
    if (!source || !source->start(kSampleRate, kChannels, error)) {
        log("beginRecord: cannot record (%s)", source ? error.c_str() : "no capture source");
    } else {
        SF_INFO info = {};
        info.samplerate = kSampleRate;
        info.channels = kChannels;
        info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(recordUrl.c_str(), SFM_WRITE, &info);
        if (!file) {
            log("beginRecord: cannot create %s (%s)", recordUrl.c_str(), sf_strerror(nullptr));
            source->stop();
        } else {
            // The worker reads these members without a lock, so all of them must be set before the
            // thread is created.
            _sndfile = file;
            _capture = std::move(source);
            _stopping = false;
            _thread = std::thread([this] { captureLoop(); });
        }
    }
    log("recordUrl1 name: %s", recordUrl.c_str());
    log("recordUrl2 name: %s", mp3FilePath.c_str());
    return mp3FilePath;
}

void UserRecord::captureLoop() {
    // A little over a tenth of a second: 11025 / 10 + 1 = 1103 frames, or 2206 samples for two
    // channels.
    std::vector<int16_t> buffer(size_t(kSampleRate / 10 + 1) * kChannels);
    const size_t maxFrames = buffer.size() / kChannels;
    auto* file = static_cast<SNDFILE*>(_sndfile);
    for (;;) {
        // Read before draining, so that one complete drain always follows the stop request.
        // Testing the flag afterwards could lose sound that arrived between the last read and the
        // test.
        const bool last = _stopping.load();
        // After the stop request, drain what the device still holds.
        size_t frames;
        while ((frames = _capture->read(buffer.data(), maxFrames)) > 0) {
            if (sf_writef_short(file, buffer.data(), sf_count_t(frames)) != sf_count_t(frames)) {
                // Only the thread ends here. _capture stays set until stopCapture() joins the
                // thread and closes the file.
                log("recording: writing %s failed", recordUrl.c_str());
                return;
            }
        }
        if (last) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The order matters: the thread uses both the source and the file, so it is joined before either
// is closed. Closing the file also completes the CAF, which the conversion then opens by path. A
// null _capture means there is nothing to stop.
void UserRecord::stopCapture() {
    if (!_capture) return;
    _stopping = true;
    if (_thread.joinable()) _thread.join();
    _capture->stop();
    _capture.reset();
    if (_sndfile) {
        sf_close(static_cast<SNDFILE*>(_sndfile));
        _sndfile = nullptr;
    }
}

void UserRecord::stopRecord() {
    stopCapture();
    transformCAFToMP3();
    changeSpearker();
}

bool UserRecord::transformCAFToMP3() {
    mp3FilePath = filePath + fileName;
    log("recordUrl is:%s", recordUrl.c_str());
    log("mp3FilePath is:%s", mp3FilePath.c_str());
    std::string error;
    _lastStats = Mp3ConversionStats();
    // recordUrl is empty only if no recording was ever begun. If the microphone failed,
    // beginRecord has already removed the old CAF, so the conversion fails on opening it. Clearing
    // the saved path keeps an earlier MP3 from being reported as this one.
    if (recordUrl.empty() || !convertToMp3(recordUrl, mp3FilePath, &_lastStats, &error)) {
        audioFileSavePath.clear();
        log("MP3 conversion failed: %s", recordUrl.empty() ? "nothing was recorded" : error.c_str());
        return false;
    }
    audioFileSavePath = mp3FilePath;
    log("MP3生成成功: %s", audioFileSavePath.c_str());
    return true;
}

void UserRecord::changeSpearker() {
    // There is no audio session to switch on this platform.
}

std::string UserRecord::description() const {
    std::ostringstream out;
    out << "<UserRecord: " << static_cast<const void*>(this) << ">";
    return out.str();
}

// Counts are added to stats, and the check for an empty recording reads them, so pass a freshly
// reset object.
bool UserRecord::convertToMp3(const std::string& inPath, const std::string& outPath, Mp3ConversionStats* stats,
                              std::string* error) {
    Mp3ConversionStats local;
    Mp3ConversionStats& s = stats ? *stats : local;
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };

    SF_INFO info = {};
    SNDFILE* in = sf_open(inPath.c_str(), SFM_READ, &info);
    if (!in) return fail("cannot read " + inPath + " (" + sf_strerror(nullptr) + ")");
    if (info.channels != 1 && info.channels != 2) {
        sf_close(in);
        return fail("only one or two channels can be encoded");
    }
    // "w+": LAME reads the start back to write the VBR header at the end.
    FILE* out = std::fopen(outPath.c_str(), "w+b");
    if (!out) {
        sf_close(in);
        return fail("cannot create " + outPath);
    }
    lame_global_flags* lame = lame_init();
    bool ok = lame != nullptr;
    if (ok) {
        lame_set_in_samplerate(lame, info.samplerate);
        lame_set_num_channels(lame, info.channels);
        if (info.channels == 1) lame_set_mode(lame, MONO);
        lame_set_VBR(lame, vbr_default);
        ok = lame_init_params(lame) >= 0;
    }
    std::string why = ok ? std::string() : "the encoder did not start";

    std::vector<short> pcm(size_t(kPcmFrames) * size_t(info.channels));
    // LAME's bound is 1.25 * frames + 7200 bytes: 1.25 * 8192 + 7200 = 17440. Raising kPcmFrames
    // means raising kMp3BufferBytes with it.
    std::vector<unsigned char> mp3(kMp3BufferBytes);
    while (ok) {
        // A recording of 20000 frames is read as 8192, 8192 and 3616, then 0: three encode calls
        // and one flush. The flush pass also writes its bytes before the loop ends.
        const sf_count_t frames = sf_readf_short(in, pcm.data(), kPcmFrames);
        int bytes;
        if (frames > 0) {
            s.frames += frames;
            ++s.encodeCalls;
            bytes = info.channels == 2
                        ? lame_encode_buffer_interleaved(lame, pcm.data(), int(frames), mp3.data(), int(mp3.size()))
                        : lame_encode_buffer(lame, pcm.data(), pcm.data(), int(frames), mp3.data(), int(mp3.size()));
        } else {
            ++s.flushCalls;
            bytes = lame_encode_flush(lame, mp3.data(), int(mp3.size()));
        }
        // Negative values are encoder errors. Zero is normal, since LAME holds samples back until
        // it can complete a frame.
        if (bytes < 0) {
            ok = false;
            why = "the encoder failed (" + std::to_string(bytes) + ")";
            break;
        }
        s.largestEncodeBytes = std::max(s.largestEncodeBytes, bytes);
        if (bytes > 0 && std::fwrite(mp3.data(), 1, size_t(bytes), out) != size_t(bytes)) {
            ok = false;
            why = "writing " + outPath + " failed";
            break;
        }
        if (frames <= 0) break;
    }
    // A read error also ends the loop with zero frames, so it has to be told apart from the end of
    // the file here.
    if (ok && sf_error(in) != SF_ERR_NO_ERROR) {
        ok = false;
        why = std::string("reading the recording failed (") + sf_strerror(in) + ")";
    }
    // Needs the encoder and the output file both still open, and comes after the flush, when the
    // totals are final.
    if (ok) lame_mp3_tags_fid(lame, out);
    if (lame) lame_close(lame);
    sf_close(in);
    // Buffered bytes may reach the disk only now, so a full disk can first show here. fclose
    // stands first in the condition so that it also runs after an earlier failure.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        why = "writing " + outPath + " failed";
    }
    if (!ok) {
        std::remove(outPath.c_str());
        return fail(why);
    }
    if (s.frames == 0) {
        std::remove(outPath.c_str());
        return fail("the recording holds no sound");
    }
    return true;
}

// ---- the recorder services ----------------------------------------------------

VoiceRecorder* VoiceRecorder::getInstance() {
    static VoiceRecorder instance;
    return &instance;
}

VoiceRecorder::VoiceRecorder() : _sink(dispatchScriptEvent) {}

VoiceRecorder::~VoiceRecorder() = default;

void VoiceRecorder::setScriptEventSink(ScriptEventSink sink) {
    _sink = sink ? std::move(sink) : ScriptEventSink(dispatchScriptEvent);
}

// Kept for a UserRecord not yet made, and passed on at once to an existing one.
void VoiceRecorder::setCaptureFactory(UserRecord::CaptureFactory factory) {
    _factory = std::move(factory);
    if (_record) _record->setCaptureFactory(_factory);
}

UserRecord* VoiceRecorder::initRecorder() {
    if (!_record) {
        _record = std::make_unique<UserRecord>();
        if (_factory) _record->setCaptureFactory(_factory);
        log("create new Instance");
    }
    return _record.get();
}

std::string VoiceRecorder::startRecord(const std::string& folder, const std::string& name) {
    if (_recording) return std::string();
    const std::string mp3 = initRecorder()->beginRecord(folder, name);
    // Set even when the microphone could not be opened, so that endRecord still runs and sends its
    // event, with an empty path.
    _recording = true;
    return mp3;
}

void VoiceRecorder::endRecord(const std::string& eventName) {
    if (!_recording) return;
    _record->stopRecord();
    const std::string path = _record->getAudioFile();
    // Cleared before the event goes out, so a handler that starts the next recording from inside
    // it is not refused.
    _recording = false;
    log("jsCallBack Str is: %s", eventName.c_str());
    _sink(eventName, ScriptEventPayload::string(path));
}

}  // namespace mosaic
