#pragma once

// The control set's classes for the form reader: a program (or test) that
// reads stored forms holding them fills its registry with this once.

class TClassRegistry;

void XKTRegisterClasses(TClassRegistry& classes);
