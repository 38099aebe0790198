// The Linux archivers the download packs its files with, one per
// configured type: 1 zip, 2 arj, 3 lha, 4 rar. Each moves the files named
// in VELDRIX.TMP (one full path a line) into home + ListFileName + the
// extension, quietly, storing them without their directories.
#pragma once

#include <string>

namespace exporting {

// "ZIP", "ARJ", "LZH", "RAR"; "" for any other type.
std::string ArchiveExtension(int archiver);
// The shell command line of the type; "" for any other type.
std::string ArchiverCommand(int archiver);
// HomeDir + ListFileName + "." + extension.
std::string ArchivePath(int archiver);
std::string FileListPath();  // HomeDir + "VELDRIX.TMP"

}  // namespace exporting
