// A package of shipped files made up for a test, in a program folder, and the digests that a
// build of that folder records.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "common/sha256.h"
#include "mt4/adviser_digest.h"
#include "mt4/shipped_digests.h"
#include "support/temp_folder.h"

class FakePackage {
  public:
    // Writes every shipped file into `programFolder` (which exists and ends with a separator),
    // each with bytes of its own, so that a file copied under another one's name differs.
    explicit FakePackage(const std::string& programFolder) {
        mt4::DigestsInTableOrder inOrder;
        for (size_t i = 0; i < mt4::kShippedFiles.size(); ++i) {
            std::string bytes(4100 + i, '\0');
            for (size_t at = 0; at < bytes.size(); ++at) {
                bytes[at] = static_cast<char>('a' + i + at * 7);
            }
            WriteBytes(programFolder + std::string(mt4::kShippedFiles[i].name), bytes);
            weak_[i] = mt4::kShippedFiles[i].checkedInTerminal ? mt4::DigestOfBytes(bytes) : "";
            sha256_[i] = Sha256Hex(bytes);
            inOrder[i] = {weak_[i], sha256_[i]};
        }
        shipped_ = mt4::ShippedDigestsInTableOrder(inOrder);
    }
    // The digests view the package's texts.
    FakePackage(const FakePackage&) = delete;
    FakePackage& operator=(const FakePackage&) = delete;

    const mt4::ShippedDigests& Shipped() const { return shipped_; }

    // The digests of a build whose package lacks one file.
    mt4::ShippedDigests Without(mt4::FileDigests mt4::ShippedDigests::*lacking) const {
        mt4::ShippedDigests shipped = shipped_;
        shipped.*lacking = {};
        return shipped;
    }

  private:
    std::array<std::string, mt4::kShippedFiles.size()> weak_;
    std::array<std::string, mt4::kShippedFiles.size()> sha256_;
    mt4::ShippedDigests shipped_;
};
