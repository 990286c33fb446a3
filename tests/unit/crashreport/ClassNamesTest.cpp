#include "base/ClassNames.h"

#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

using namespace crashreport;

namespace {

class ECustomAbort : public EAbort {
    CLASSLIB_CLASS(ECustomAbort, EAbort)
public:
    using EAbort::EAbort;
};

struct TMixin {
    virtual ~TMixin() = default;
};
struct TMixed : std::logic_error, TMixin {
    TMixed() : std::logic_error("mixed") {}
};

const TReadableTest kAllReadable = [](const void*, std::size_t) { return true; };

TEST(ClassNames, InheritsByNameThroughTheMetaclassChain)
{
    const EReadError readError("x");
    EXPECT_TRUE(InheritsFromName(readError.ClassType(), "EStreamError"));
    EXPECT_TRUE(InheritsFromName(readError.ClassType(), "  exception "));
    EXPECT_TRUE(InheritsFromName(readError.ClassType(), "TObject"));
    EXPECT_FALSE(InheritsFromName(readError.ClassType(), "EAbort"));
    EXPECT_FALSE(InheritsFromName(readError.ClassType(), "EStream"));

    const ECustomAbort abort("quiet");
    EXPECT_FALSE(IsManageableObject(&abort, kAllReadable));
    EXPECT_TRUE(IsManageableObject(&readError, kAllReadable));
}

TEST(ClassNames, UnreadableObjectsAndClassesAreNeitherValidNorManageable)
{
    const EReadError readError("x");
    const void* objectAddress = static_cast<const TObject*>(&readError);
    const TReadableTest objectGone = [objectAddress](const void* address, std::size_t) {
        return address != objectAddress;
    };
    EXPECT_FALSE(IsValidObject(&readError, objectGone));
    EXPECT_FALSE(IsManageableObject(&readError, objectGone));
    EXPECT_FALSE(IsValidObject(nullptr, kAllReadable));

    // A parent metaclass that cannot be read ends the checked walk.
    const TClass* parent = readError.ClassType().ClassParent();
    const TReadableTest parentGone = [parent](const void* address, std::size_t) { return address != parent; };
    EXPECT_TRUE(InheritsFromNameChecked(&readError.ClassType(), "EReadError", parentGone));
    EXPECT_FALSE(InheritsFromNameChecked(&readError.ClassType(), "Exception", parentGone));
    EXPECT_TRUE(InheritsFromNameChecked(&readError.ClassType(), "Exception", kAllReadable));

    // A name that cannot be read makes the metaclass invalid.
    const char* name = readError.ClassType().ClassName().data();
    const TReadableTest nameGone = [name](const void* address, std::size_t size) {
        const char* begin = static_cast<const char*>(address);
        return !(begin <= name && name < begin + size);
    };
    EXPECT_FALSE(IsValidClass(&readError.ClassType(), nameGone));
    EXPECT_TRUE(IsValidClass(&readError.ClassType(), kAllReadable));
}

TEST(ClassNames, ThrownTypesInheritByNameThroughTheirBases)
{
    EXPECT_TRUE(TypeInheritsFromName(typeid(EReadError), "exception"));
    EXPECT_TRUE(TypeInheritsFromName(typeid(EReadError), "std::runtime_error"));
    EXPECT_TRUE(TypeInheritsFromName(typeid(EReadError), "RUNTIME_ERROR"));
    EXPECT_FALSE(TypeInheritsFromName(typeid(EReadError), "EAbort"));
    EXPECT_TRUE(TypeInheritsFromName(typeid(TMixed), "TMixin"));
    EXPECT_TRUE(TypeInheritsFromName(typeid(TMixed), "logic_error"));
    EXPECT_FALSE(TypeInheritsFromName(typeid(int), "exception"));
    const auto names = TypeAndBaseNames(typeid(ECustomAbort));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "(anonymous namespace)::ECustomAbort");
}

} // namespace
