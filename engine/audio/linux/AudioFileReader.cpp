#include "engine/audio/linux/AudioFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/linux/AudioDevice.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

AudioFileReader::~AudioFileReader() { close(); }

bool AudioFileReader::open(const std::string& path) {
    close();
    if (!AudioDevice::librariesOpen()) {
        _errorCode = -1;
        _error = "the sound library could not be opened";
        return false;
    }
    // Through the files' door: a regular file only, never a FIFO's wait.
    const int fd = FileUtils::openRegularFile(path, nullptr);
    if (fd < 0) {
        _errorCode = -1;
        _error = "not a regular file that can be read";
        return false;
    }
    SF_INFO info = {};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) {
        _errorCode = sf_error(nullptr);
        _error = sf_strerror(nullptr);
        if (_errorCode == 0) _errorCode = -1;
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        _errorCode = -1;
        _error = "invalid stream description";
        return false;
    }
    // Buffers are sized from the rate and channel count: values no device
    // plays are refused here, before anyone multiplies with them.
    if (info.samplerate > kMaxSampleRate || info.channels > kMaxChannels) {
        sf_close(file);
        _errorCode = -1;
        _error = "unsupported stream: " + std::to_string(info.samplerate) + " Hz, " + std::to_string(info.channels) +
                 " channels (at most " + std::to_string(kMaxSampleRate) + " Hz and " + std::to_string(kMaxChannels) +
                 " channels)";
        return false;
    }
    _file = file;
    _channels = info.channels;
    _sampleRate = info.samplerate;
    _lengthKnown = info.frames <= kMaxKnownFrames;
    _frames = _lengthKnown ? info.frames : 0;
    _errorCode = 0;
    _error.clear();

    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_U8: _encoding = SampleEncoding::PCM_U8; break;
        case SF_FORMAT_PCM_S8: _encoding = SampleEncoding::PCM_S8; break;
        case SF_FORMAT_PCM_16: _encoding = SampleEncoding::PCM_16; break;
        case SF_FORMAT_PCM_24: _encoding = SampleEncoding::PCM_24; break;
        case SF_FORMAT_PCM_32: _encoding = SampleEncoding::PCM_32; break;
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE: _encoding = SampleEncoding::Float; break;
        default: _encoding = SampleEncoding::Other; break;
    }
    // libsndfile reports the byte order only when it differs from the
    // container's default, so the container decides the rest.
    const int endian = info.format & SF_FORMAT_ENDMASK;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (endian == SF_ENDIAN_BIG) {
        _bigEndian = true;
    } else if (endian == SF_ENDIAN_LITTLE) {
        _bigEndian = false;
    } else {
        _bigEndian = major == SF_FORMAT_AIFF || major == SF_FORMAT_AU ||
                     major == SF_FORMAT_CAF;
    }
    // Float samples are converted here (readFrames16): -1..1 maps onto the
    // 16-bit range. libsndfile's own conversion does not scale them, and its
    // scaling command stretches every file to its own peak.
    return true;
}

void AudioFileReader::close() {
    if (_file) {
        sf_close(static_cast<SNDFILE*>(_file));
        _file = nullptr;
    }
    _channels = 0;
    _sampleRate = 0;
    _frames = 0;
    _lengthKnown = true;
    _encoding = SampleEncoding::Other;
    _bigEndian = false;
}

bool AudioFileReader::readAllFrames16(int64_t maxFrames, std::vector<int16_t>* out) {
    out->clear();
    if (!_file) return false;
    if (_lengthKnown && _frames > maxFrames) {
        _errorCode = -1;
        _error = "the stream holds " + std::to_string(_frames) + " frames, more than " + std::to_string(maxFrames);
        return false;
    }
    // Both a known and an open length grow with what arrives, a known one
    // from a first reservation of at most kFirstReserveFrames.
    const int64_t limit = _lengthKnown ? _frames : maxFrames;
    if (_lengthKnown) out->reserve(size_t(std::min(limit, kFirstReserveFrames)) * size_t(_channels));
    const int64_t step = std::max<int64_t>(4096, _sampleRate / 10);
    int64_t total = 0;
    while (total < limit) {
        const int64_t want = std::min(step, limit - total);
        const size_t at = out->size();
        out->resize(at + size_t(want) * size_t(_channels));
        const int64_t got = readFrames16(out->data() + at, want);
        out->resize(at + size_t(std::max<int64_t>(got, 0)) * size_t(_channels));
        if (got <= 0) return true;  // the real end, before what was promised
        total += got;
    }
    if (!_lengthKnown) {
        // One more frame tells a stream that goes on past the limit.
        int16_t probe[kMaxChannels];
        if (readFrames16(probe, 1) > 0) {
            _errorCode = -1;
            _error = "the stream holds more than " + std::to_string(maxFrames) + " frames";
            out->clear();
            return false;
        }
    }
    return true;
}

int64_t AudioFileReader::readFrames16(int16_t* out, int64_t frames) {
    if (!_file || !out || frames <= 0) return 0;
    if (_encoding != SampleEncoding::Float) {
        const sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(_file), out, frames);
        return got > 0 ? got : 0;
    }
    float block[4096];
    const int64_t blockFrames = static_cast<int64_t>(sizeof(block) / sizeof(block[0])) / _channels;
    int64_t total = 0;
    while (total < frames) {
        const int64_t want = std::min(blockFrames, frames - total);
        const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(_file), block, want);
        if (got <= 0) break;
        for (int64_t i = 0; i < got * _channels; ++i) {
            const float v = std::max(-1.0f, std::min(1.0f, block[i]));
            out[total * _channels + i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        total += got;
        if (got < want) break;
    }
    return total;
}

int64_t AudioFileReader::readRaw(void* out, int64_t bytes) {
    if (!_file || !out || bytes <= 0) return 0;
    const sf_count_t got = sf_read_raw(static_cast<SNDFILE*>(_file), out, bytes);
    return got > 0 ? got : 0;
}

int64_t AudioFileReader::readAllRaw(int64_t maxBytes, std::vector<unsigned char>* out) {
    out->clear();
    if (!_file || maxBytes <= 0) return 0;
    const int64_t step = int64_t(256) << 10;  // bytes a read
    while (int64_t(out->size()) < maxBytes) {
        const int64_t want = std::min(step, maxBytes - int64_t(out->size()));
        const size_t at = out->size();
        out->resize(at + size_t(want));
        const int64_t got = readRaw(out->data() + at, want);
        out->resize(at + size_t(got));
        if (got <= 0) break;
    }
    return int64_t(out->size());
}

bool AudioFileReader::seekFrame(int64_t frame) {
    if (!_file || frame < 0) return false;
    return sf_seek(static_cast<SNDFILE*>(_file), frame, SEEK_SET) == frame;
}

}  // namespace mosaic
