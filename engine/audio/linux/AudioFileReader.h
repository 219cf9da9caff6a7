#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mosaic {

// Reads sound files (WAV, AIFF, CAF, FLAC, Ogg Vorbis, MP3 and the rest that
// libsndfile knows) as 16-bit signed PCM at the file's own rate and channel
// count, or as the file's raw sample bytes. One reader per thread; not shared.
class AudioFileReader {
public:
    // How the samples are stored in the file, for callers that take raw bytes.
    enum class SampleEncoding { Other, PCM_U8, PCM_S8, PCM_16, PCM_24, PCM_32, Float };

    // What OpenAL plays, and so what a file may claim: a file outside these
    // is refused at open, before anything is sized from its header.
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int kMaxChannels = 8;
    // A frame count above this (libsndfile's answer for a stream whose
    // length the header leaves open, among others) counts as unknown.
    static constexpr int64_t kMaxKnownFrames = int64_t(1) << 31;
    // A header's length is only a claim (43 bytes of FLAC can promise 1.5
    // GiB): the whole-file reads reserve at most this many frames up front and
    // grow with what the file really holds.
    static constexpr int64_t kFirstReserveFrames = int64_t(1) << 18;

    AudioFileReader() = default;
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Opens the file; on failure returns false and keeps a message for error().
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return _file != nullptr; }

    int getChannels() const { return _channels; }
    int getSampleRate() const { return _sampleRate; }
    // The frames the header promises; 0 when hasKnownLength is false.
    int64_t getFrameCount() const { return _frames; }
    // False when the header leaves the length open (or claims more than
    // kMaxKnownFrames): such a file is read to its real end.
    bool hasKnownLength() const { return _lengthKnown; }
    SampleEncoding getEncoding() const { return _encoding; }
    // True when the samples are stored big-endian.
    bool isBigEndian() const { return _bigEndian; }
    // libsndfile's error text (or our own) of the last failure.
    const std::string& error() const { return _error; }
    // The libsndfile error number of the last failure (0 when none).
    long errorCode() const { return _errorCode; }

    // Decodes up to `frames` frames of interleaved 16-bit PCM into out; returns
    // the frames read (0 at the end of the file or on an error).
    int64_t readFrames16(int16_t* out, int64_t frames);
    // Reads the file's sample bytes as stored; returns the bytes read.
    int64_t readRaw(void* out, int64_t bytes);
    // Decodes 16-bit PCM from the read position to the end of the file (or
    // of what the header promises), in steps, never more than maxFrames:
    // false, with a message for error(), when the file holds more than that.
    bool readAllFrames16(int64_t maxFrames, std::vector<int16_t>* out);
    // The raw sample bytes from the read position to the end of the file (or
    // of what the header promises), in steps, never more than maxBytes; the
    // count read.
    int64_t readAllRaw(int64_t maxBytes, std::vector<unsigned char>* out);
    // Moves the read position to a frame; false when the file cannot seek there.
    bool seekFrame(int64_t frame);

private:
    void* _file = nullptr;  // SNDFILE*
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
    bool _lengthKnown = true;
    SampleEncoding _encoding = SampleEncoding::Other;
    bool _bigEndian = false;
    std::string _error;
    long _errorCode = 0;
};

}  // namespace mosaic
