// A small mutation driver for the parsers of outside bytes. Each harness program defines Fuzz
// and FuzzSeeds; the driver (FuzzDriver.cpp) mutates the seeds and feeds the results to Fuzz.
// Fuzz must return for every input: a sanitizer report, an exception the parser does not
// document or a hang is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One input, any bytes.
void Fuzz(const std::uint8_t* data, std::size_t size);

// Inputs built by the project's own writers; seed folder files are added to them.
std::vector<std::string> FuzzSeeds();

// The harness gives up on a check of its own: prints the message and aborts, so that the
// input is kept like a sanitizer's finding.
[[noreturn]] void FuzzFail(const char* message);
