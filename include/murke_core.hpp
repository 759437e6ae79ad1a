// The reader and the decoder of BDS C CRL files, as a library: the directory
// of a file, one function's module and its labels, and the listing lines of
// that function through a text sink of the caller's. Nothing here prints on
// its own, reads a console or ends a program.
//
// One function, given the file's bytes and a TextSink `sink`:
//
//     std::vector<DirectoryEntry> entries;
//     parse_directory(first directory_area_size bytes, entries);
//     FunctionModule module;      // its buffers come with the first load
//     LabelTable labels;          // its room comes with the first build
//     ByteRecords source(bytes);  // or a RecordSource over an open file
//     load_module(source, entry.module_offset, module);   // a LoadError, or nothing
//     build_labels(module, labels);
//     print_module_header(module, sink);
//     decode_function(module, labels, DecodeOptions{}, sink);
//
// The same module and label table serve every further function.
#pragma once

#include "crl/directory.hpp"
#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "crl/record_source.hpp"
#include "listing/decode_function.hpp"
#include "listing/module_header.hpp"
#include "murke/options.hpp"
#include "murke/text_sink.hpp"
