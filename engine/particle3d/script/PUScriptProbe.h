#pragma once

#include <map>
#include <set>

namespace mosaic {

class PUPropertyAbstractNode;

// What the translators ask of each property while a probe listens: the
// reference of the particle-script format is made by translating trial
// scripts and reading back, line by line, which properties a block took and
// as what, so that it says what the translators do and nothing else.
class PUScriptProbe {
public:
    struct Line {
        std::set<int> kinds;          // the PUValueKind each check asked for
        unsigned int mostValues = 0;  // "up to N values" checks
        unsigned int countUpTo = 0;   // a bounded count's largest value
        bool refused = false;         // handed back as a property the block does not take
    };

    // The probe listening now, or null (the normal case: nothing is noted).
    static PUScriptProbe* listening() { return _listening; }

    PUScriptProbe() : _previous(_listening) { _listening = this; }
    ~PUScriptProbe() { _listening = _previous; }
    PUScriptProbe(const PUScriptProbe&) = delete;
    PUScriptProbe& operator=(const PUScriptProbe&) = delete;

    void noteKind(const PUPropertyAbstractNode& property, int kind);
    void noteMostValues(const PUPropertyAbstractNode& property, unsigned int most);
    void noteCountUpTo(const PUPropertyAbstractNode& property, unsigned int most);
    void noteRefused(const PUPropertyAbstractNode& property);

    // By the line of the trial script.
    std::map<unsigned int, Line> lines;

private:
    static PUScriptProbe* _listening;
    PUScriptProbe* _previous;
};

}  // namespace mosaic
