#pragma once

// Class identity of the class library: every class that declares itself
// with CLASSLIB_CLASS has a metaclass with its name and its parent, so code
// can print a class name and test "is a" by class or by name (also against
// classes it does not include). A class may publish a property table.

#include <string_view>

class TPropertyTable;

class TClass {
public:
    using Publisher = void (*)(TPropertyTable& table);

    constexpr TClass(const char* name, const TClass* parent, Publisher publish = nullptr)
        : name_(name), parent_(parent), publish_(publish)
    {
    }
    TClass(const TClass&) = delete;
    TClass& operator=(const TClass&) = delete;

    std::string_view ClassName() const { return name_; }
    const TClass* ClassParent() const { return parent_; }
    // True for this class and every class derived from `ancestor`.
    bool InheritsFrom(const TClass& ancestor) const;
    // The same by name (ASCII case ignored), for classes a caller cannot include.
    bool InheritsFrom(std::string_view ancestorName) const;
    // Adds the properties this class itself publishes (not its parents').
    void PublishOwnProperties(TPropertyTable& table) const;

private:
    const char* name_;
    const TClass* parent_; // null for TObject
    Publisher publish_;    // null when the class publishes nothing of its own
};

class TObject {
public:
    static constexpr TClass Class{"TObject", nullptr};

    virtual ~TObject() = default;
    virtual const TClass& ClassType() const { return Class; }

    std::string_view ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const TClass& ancestor) const { return ClassType().InheritsFrom(ancestor); }
    bool InheritsFrom(std::string_view ancestorName) const { return ClassType().InheritsFrom(ancestorName); }
    // The "is" test of a class that declares itself: T::Class.
    template <class T>
    bool Is() const
    {
        return InheritsFrom(T::Class);
    }
};

// Declares the metaclass of `Name`, derived from `Parent` (which declares its own).
#define CLASSLIB_CLASS(Name, Parent)                                                                         \
public:                                                                                                      \
    static constexpr TClass Class{#Name, &Parent::Class};                                                    \
    const TClass& ClassType() const override                                                                 \
    {                                                                                                        \
        return Class;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:

// The same for a class that publishes properties: it defines
// `static void PublishProperties(TPropertyTable& table)`.
#define CLASSLIB_CLASS_PUBLISHED(Name, Parent)                                                               \
public:                                                                                                      \
    static void PublishProperties(TPropertyTable& table);                                                    \
    static constexpr TClass Class{#Name, &Parent::Class, &Name::PublishProperties};                          \
    const TClass& ClassType() const override                                                                 \
    {                                                                                                        \
        return Class;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:
