#pragma once

// Runs the sqlite3 command-line tool on a database file, so tests read a
// store back with a program other than the one that wrote it.

#include <cstdio>
#include <memory>
#include <string>

namespace mosaic {
namespace testing {

// What `sqlite3 DB "SQL"` prints (standard output and error).
inline std::string sqliteToolQuery(const std::string& db, const std::string& sql) {
    const std::string command = "sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof(buffer), pipe.get())) out += buffer;
    return out;
}

}  // namespace testing
}  // namespace mosaic
