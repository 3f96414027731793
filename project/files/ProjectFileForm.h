#pragma once
// What a project file turned out to be when it was read, and what kept a
// file from being read.

// What a project file turned out to be.
enum class ProjectFileForm {
    Xml,         // its top-level "project" element was read into the store
    NotProject,  // XML (or text that begins as XML) without a "project" element
    Script,      // no XML: the script form, or a file that cannot be opened
    Refused,     // past the bounds of a project file: not read in either form
    Cancelled,   // the reader was asked to stop before it was done; the store is as it was
};

// Why a file was refused; the bounds are those of FileLimits.h.
enum class ProjectRefusal {
    None,
    Unreadable,     // too big, or a read error: the read says which
    Markup,         // more elements, attributes and texts than kMaxProjectMarkup
    Attributes,     // a tag of more than kMaxTagAttributes attributes
    Depth,          // elements nested more than kMaxElementDepth deep
    Variables,      // more than kMaxProjectVariables variables
    VariableBytes,  // variables of more than kMaxProjectVariableBytes bytes
    Script,         // a script of more than kMaxProjectScriptBytes bytes
};
