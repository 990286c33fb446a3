#pragma once

// Call stacks for the exception display: captured as return addresses,
// described through DbgHelp as "function file:line" lines.

#include <string>
#include <vector>

using StackTrace = std::vector<void*>;

// The caller's stack, leaving out `skip` frames above it.
StackTrace CaptureStackTrace(unsigned skip = 0);

// The stack recorded by the last C++ throw on this thread (empty when the
// build does not record throws).
const StackTrace& LastThrowStackTrace();

// Records the stack from the frame that `returnAddress` returns to on as the
// last throw's (ThrowStacks.cpp calls it for every throw).
void RecordThrowStackTrace(const void* returnAddress);

// One line per frame: address, module, function and source line where known.
std::vector<std::string> DescribeStackTrace(const StackTrace& frames);
