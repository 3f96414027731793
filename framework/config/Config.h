#pragma once
// The store of named configuration variables. A name can hold text (what
// files, command lines and dialogs assign), typed copies made by the first
// typed lookup, an untyped pointer, and values of further types that live in
// one process-wide table per type. The first lookup of a name fixes its typed
// value, so every later lookup returns the same value whatever default it
// passes; only an assignment over existing text re-types it.

#include "framework/config/ConfigWithType.h"
#include "framework/config/LookupIndex.h"
#include "framework/config/NumberText.h"
#include "framework/config/VecParament.h"
#include "framework/geometry/Point.h"

#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Tarnel {

class Config {
public:
    ConfigWithType<int> intTable;
    ConfigWithType<double> doubleTable;
    ConfigWithType<std::string> stringTable;
    // Guards textTable and pointerTable; always taken before a table mutex.
    std::mutex dataMutex;
    std::map<std::string, std::string> textTable;
    std::map<std::string, void*> pointerTable;

    Config() = default;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;
    // Prints the report on standard output when "Config.DumpAllVars" is set.
    ~Config();

    // The process-wide store.
    static Config& Instance();

    // Typed lookups: references stay valid for the life of the store. A name
    // whose typed copy a lookup has found before is found without a lock.
    int& GetInt(const std::string& name, int def = 0);
    double& GetDouble(const std::string& name, double def = 0.0);
    // Without text or a string copy, the environment variable of the same
    // name wins over `def`.
    std::string& GetString(const std::string& name, const std::string& def = std::string());
    // Valid until the name is erased.
    void*& GetPointer(const std::string& name, void* def = nullptr);

    // Number lists and colour triples belong to the name, not to the store:
    // the first store asked fixes the value for all of them.
    template <typename T>
    T GetVar(const std::string& name, const T& def);

    // True when the name had no text before. Replacing text re-types the
    // name's existing typed copies; first-time text leaves them alone.
    bool Insert(const std::string& name, const std::string& text, bool overwrite = true);
    // "name = value", or "name ?= value" to set only a name without text.
    bool SetVar(const std::string& line);
    // Text or pointer; typed copies alone do not count.
    bool Exist(const std::string& name);
    // Removes text and pointer; typed copies stay.
    bool Erase(const std::string& name);
    // A copy of the name's own text, taken under the lock; typed copies,
    // the environment and the shared tables play no part.
    std::optional<std::string> Text(const std::string& name);

    // Fills the process-wide store at start-up: the command line's
    // assignments, the program's configuration file (program path + ".cfg",
    // else "Default.cfg" beside the program, or the file named by "conf"),
    // then the command line's assignments again. Also stores "argc", "argv",
    // "argv0", "ProgramPath" and "ProgramName". The result is that of
    // ParseFile; a file of the program's own that is absent is passed over
    // without a word, while a file named by "conf" must be there.
    bool ParseMain(int argc, char** argv);

    // Runs a script of the configuration language into this store; false
    // only when the file cannot be opened (or nests too deep). A private
    // store's parse stays inside it: includes, branches and function bodies
    // run against it, and the functions it defines end with it.
    bool ParseFile(const std::string& fileName);
    // ParseFile for a file the program may do without ("settings.cfg", the
    // program's own configuration file): one that does not exist is false
    // and says nothing; one that exists and cannot be read still says so.
    bool ParseFileIfPresent(const std::string& fileName);
    bool ParseStream(std::istream& in);
    // True when the line ran as a command or was stored as an assignment.
    bool ParseLine(const std::string& line);
    // Replaces "$" open name close references (open '{' or '(') by the texts
    // of the names in this store.
    std::string Expand(const std::string& text, char open);

    // Writes the text of every entry of the text table as "name = text"
    // lines, in name order, leaving out the names in `leftOut`. Entries that
    // would not read back as the same plain assignment (a name holding a
    // reference, an operator or a comment, or starting with a command word; a
    // value spanning lines) are left out too, each with a message on standard
    // error. An empty name is replaced (for the caller too) by the string
    // "Config_File", default "Default.cfg". The file is replaced atomically:
    // on any error the result is false and the old file stays.
    bool Save(std::string& fileName, const std::set<std::string>& leftOut = {});
    // The text Save writes to `fileName` (named in the messages), for a
    // caller that writes the file its own way.
    std::string SaveText(const std::string& fileName, const std::set<std::string>& leftOut = {});
    // Writes the typed copies back as text, for names that have text or a
    // pointer, integers, then reals, then strings, each pass re-typing the
    // copies after it. A copy that still agrees with the text leaves it to
    // the copies after it, so a value changed in place is never undone and
    // an untouched real keeps its fraction.
    void Update();
    // The plain-text table of all typed copies and texts; empty when there
    // are none.
    std::string Report();

private:
    template <typename T>
    T& lookupTyped(ConfigWithType<T>& table, LookupIndex<T>& index, const std::string& name, const T& def);

    LookupIndex<int> intIndex_;
    LookupIndex<double> doubleIndex_;
    LookupIndex<std::string> stringIndex_;
};

extern template VecParament<double> Config::GetVar(const std::string&, const VecParament<double>&);
extern template Point3_<unsigned char> Config::GetVar(const std::string&, const Point3_<unsigned char>&);

}  // namespace Tarnel
