/*
 * Grants prepared items against several limits at once: the tightest limit decides how many fit,
 * and its name is kept for the message. Bytes reserved earlier are spent before the content
 * account is charged again. The first grant that falls short closes the budget for good.
 */
#include "engine/particle3d/system/PUSystemBudget.h"

#include <algorithm>

namespace mosaic {

size_t PUSystemBudget::take(size_t wanted, const PUCost& each, size_t records, size_t copies) {
    if (_exhausted) return 0;
    size_t granted = wanted;
    Limit limit = Limit::None;
    // How many items of `per` fit in what is left of `max`.
    auto hold = [&](size_t used, size_t max, size_t per, Limit which) {
        // An item that costs nothing here is not bound by this limit, and the division below never
        // sees zero.
        if (per == 0) return;
        // With 4090 of 4096 copies used and one per item, 6 fit, so a request for 10 gets 6. On a
        // tie the limit checked first is the one named.
        const size_t fit = used < max ? (max - used) / per : 0;
        if (fit < granted) {
            granted = fit;
            limit = which;
        }
    };
    hold(_records, kMaxRecords, records, Limit::Records);
    hold(_copies, kMaxCopies, copies, Limit::Copies);
    hold(_bytes, kMaxBytes, each.bytes, Limit::Bytes);
    hold(_visits, kMaxVisits, each.visits, Limit::Visits);
    hold(_vertices, kMaxFrameVertices, each.vertices, Limit::Vertices);
    // Reserved bytes are already charged, so they count as available on top of the room left.
    hold(0, ContentAccount::process().room() + _reserved, each.bytes, Limit::Content);
    // Room was weighed just above, on the one thread that prepares.
    const size_t fromReserve = std::min(granted * each.bytes, _reserved);
    if (granted > 0 && granted * each.bytes > fromReserve &&
        !_charge.charge(granted * each.bytes - fromReserve, "particle system",
                        "particle records")) {
        granted = 0;
        limit = Limit::Content;
    }
    // Drawn down only after the charge went through, so a refused charge leaves the reserve whole.
    if (granted > 0) _reserved -= fromReserve;
    _records += granted * records;
    _copies += granted * copies;
    _bytes += granted * each.bytes;
    _visits += granted * each.visits;
    _vertices += granted * each.vertices;
    if (granted < wanted) {
        _exhausted = true;
        _limit = limit;
    }
    return granted;
}

// Leaves the byte count alone: take adds those bytes when items are granted, so they are not
// counted twice.
bool PUSystemBudget::reserve(size_t bytes, const std::string& file) {
    if (bytes > 0 && !_charge.charge(bytes, file, "particle pools")) return false;
    _reserved += bytes;
    return true;
}

std::string PUSystemBudget::exhaustedLimit() const {
    switch (_limit) {
    case Limit::Records:
        return std::to_string(kMaxRecords) + " particle records";
    case Limit::Copies:
        return std::to_string(kMaxCopies) + " technique copies";
    case Limit::Bytes:
        return std::to_string(kMaxBytes >> 20) + " MB";
    case Limit::Visits:
        return std::to_string(kMaxVisits) + " component calls of an update";
    case Limit::Vertices:
        return std::to_string(kMaxFrameVertices) + " vertices drawn a frame";
    case Limit::Content:
        return describeBytes(ContentAccount::process().limit()) + " all loaded content may hold";
    case Limit::None:
        break;
    }
    return "budget";
}

}  // namespace mosaic
