#pragma once
// The slow part of reading a project file: its bytes read, measured against
// the bounds of a project file, parsed as XML, and its variables measured
// and named. For the largest file accepted that takes seconds, and the
// parser cannot be stopped half way; so an open that is cancelled leaves the
// parse behind instead of waiting for it.

#include "project/files/ProjectFileForm.h"
#include "project/files/ProjectVariables.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

struct ParsedProjectXml {
    ParsedProjectXml();
    ParsedProjectXml(ParsedProjectXml&&) noexcept;
    ParsedProjectXml& operator=(ParsedProjectXml&&) noexcept;
    ~ParsedProjectXml();

    // Xml, NotProject, Script (also for a file that cannot be opened),
    // Refused or Cancelled.
    ProjectFileForm form = ProjectFileForm::Script;
    ProjectRefusal refusal = ProjectRefusal::None;
    // For Unreadable: what stopped the read, in one sentence naming the file.
    std::string unreadable;
    // For Xml: the document and its top-level "project" element, and its
    // variables, which are within their bounds and point into the document.
    std::unique_ptr<tinyxml2::XMLDocument> document;
    const tinyxml2::XMLElement* project = nullptr;
    std::vector<ProjectVariable> variables;
};

// Without `cancelled` the work runs on the calling thread. With it, the work
// runs on a thread of its own while this waits, and once the flag is set
// this returns at once with the form Cancelled; the work left behind ends at
// its next step, or at the next look at the flag while it measures and names
// the variables, and frees what it built. One parse runs at a time in the
// process, so one left behind and the next never hold their memory at once.
ParsedProjectXml parseProjectXml(const std::string& file, const std::atomic<bool>* cancelled);
