#pragma once

#include <string>

#include "engine/foundation/EventCustom.h"

namespace mosaic {
namespace extension {

class AssetsManagerEx;

// Prefix of every asset-manager event name and listener id; the manager's
// address follows, formatted with "%p".
constexpr const char* kAssetsManagerEventPrefix = "__cc_assets_manager_";

// One step of a hot update, sent under the name of the manager that sends it.
class EventAssetsManagerEx : public EventCustom {
public:
    enum class EventCode : int {
        LOCAL_MANIFEST_MISSING = 0,
        MANIFEST_DOWNLOAD_FAILED = 1,
        MANIFEST_PARSE_FAILED = 2,
        NEW_VERSION_AVAILABLE = 3,
        ALREADY_CURRENT = 4,
        PROGRESS = 5,
        ASSET_DOWNLOADED = 6,
        ASSET_DOWNLOAD_FAILED = 7,
        UPDATE_DONE = 8,
        UPDATE_INCOMPLETE = 9,
        UNPACK_FAILED = 10,
    };

    EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, EventCode code, float percent = 0,
                         float percentByFile = 0, const std::string& assetId = "", const std::string& message = "",
                         int curleCode = 0, int curlmCode = 0);

    EventCode getEventCode() const { return _code; }
    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    const std::string& getMessage() const { return _message; }
    const std::string& getAssetId() const { return _assetId; }
    int getCURLECode() const { return _curleCode; }
    int getCURLMCode() const { return _curlmCode; }
    float getPercent() const { return _percent; }
    float getPercentByFile() const { return _percentByFile; }

private:
    EventCode _code;
    AssetsManagerEx* _manager;  // not retained
    std::string _message;
    std::string _assetId;
    int _curleCode;
    int _curlmCode;
    float _percent;
    float _percentByFile;
};

}  // namespace extension
}  // namespace mosaic
