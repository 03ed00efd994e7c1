#include "host/package_file.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace host {
namespace {

// Reads `n` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::uint64_t offset, void* out, std::uint64_t n) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
  return in.good() && static_cast<std::uint64_t>(in.gcount()) == n;
}

}  // namespace

std::string WhyNotAPackage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be read";
  in.seekg(0, std::ios::end);
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  Elf64_Ehdr eh{};
  if (!ReadAt(in, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      eh.e_type != ET_DYN)
    return "not an ELF shared object of this machine";
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 ||
      eh.e_shoff > size || eh.e_shnum > (size - eh.e_shoff) / sizeof(Elf64_Shdr))
    return "a damaged ELF file";
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  if (!ReadAt(in, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
    return "a damaged ELF file";
  const char* const kEntries[] = {"Initialize", "Finalize", "GetPackageInfoTable"};
  bool found[3] = {false, false, false};
  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (sh.sh_entsize != sizeof(Elf64_Sym) || sh.sh_offset > size ||
        sh.sh_size > size - sh.sh_offset || strtab.sh_offset > size ||
        strtab.sh_size > size - strtab.sh_offset)
      return "a damaged ELF file";
    std::vector<Elf64_Sym> symbols(sh.sh_size / sizeof(Elf64_Sym));
    std::string names(strtab.sh_size, '\0');
    if (!ReadAt(in, sh.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
        !ReadAt(in, strtab.sh_offset, names.data(), names.size()))
      return "a damaged ELF file";
    for (const Elf64_Sym& s : symbols) {
      if (s.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(s.st_info) != STT_FUNC ||
          ELF64_ST_BIND(s.st_info) == STB_LOCAL || s.st_name >= names.size())
        continue;
      const char* name = names.c_str() + s.st_name;
      for (int i = 0; i < 3; ++i)
        if (std::strcmp(name, kEntries[i]) == 0) found[i] = true;
    }
  }
  for (int i = 0; i < 3; ++i)
    if (!found[i]) return std::string("exports no ") + kEntries[i];
  return "";
}

}  // namespace host
