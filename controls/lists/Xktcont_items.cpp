/*
 * Keeps an ordered list of entries whose lifetime belongs to the container as their component
 * owner, while the list holds plain pointers to them. Adding therefore means creating an owned
 * entry and then listing it, and removing means unlisting it and then destroying it. Edits end in
 * the container's Change; an entry's own change travels through its owner to Update. New entries
 * come from the virtual CreateItem, which lets a derived container choose their class.
 */
#include "lists/Xktcont_items.h"

#include "persistence/ClassRegistry.h"
#include "persistence/PropertyTable.h"

TXKTListItem::TXKTListItem(TComponent* owner, std::string name) : TXKTCustomComponent(owner, std::move(name))
{
}

TXKTCustomContainer* TXKTListItem::Container() const
{
    // An entry may have no owner or one of another type; both give null, which the callers test
    // for.
    return dynamic_cast<TXKTCustomContainer*>(Owner());
}

int TXKTListItem::GetIndex() const
{
    const TXKTCustomContainer* container = Container();
    return container != nullptr ? container->IndexOf(*this) : -1;
}

std::uint8_t TXKTListItem::WriteFlag() const
{
    // Decides which optional fields WriteHeader emits. A compressed entry with an ident but no
    // description gives 0x01 | 0x04 = 0x05. The data flag is not set here, as this class has no
    // payload.
    std::uint8_t flags = 0;
    if (compressed_)
        flags |= kXKTItemCompressed;
    if (!description_.empty())
        flags |= kXKTItemHasDescription;
    if (ident_ != 0)
        flags |= kXKTItemHasIdent;
    return flags;
}

void TXKTListItem::AssignStd(const TXKTListItem& source)
{
    compressed_ = source.compressed_;
    description_ = source.description_;
    ident_ = source.ident_;
}

void TXKTListItem::Assign(const TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TXKTListItem*>(source)) {
        AssignStd(*item);
        return;
    }
    TXKTCustomComponent::Assign(source);
}

void TXKTListItem::Change()
{
    TXKTCustomComponent::Change();
    // Update raises only the container's OnChange; the change links are not called for a single
    // entry.
    if (TXKTCustomContainer* container = Container())
        container->Update(*this);
}

void TXKTCustomContainer::PublishProperties(TPropertyTable& table)
{
    table.Property("About", &TXKTCustomContainer::About, &TXKTCustomContainer::SetAbout);
}

TXKTCustomContainer::TXKTCustomContainer(TComponent* owner, std::string name, TXKTListItemClassType kind)
    : TXKTBaseContainer(owner, std::move(name)), kind_(kind)
{
}

TXKTCustomContainer::~TXKTCustomContainer()
{
    // The entries go while this container is still whole.
    items_.Clear();
    DestroyComponents();
}

TXKTListItem& TXKTCustomContainer::GetItem(int index) const
{
    // The cast holds because entries go into items_ only as TXKTListItem pointers; items_.Get does
    // the bounds check.
    return *static_cast<TXKTListItem*>(items_.Get(index));
}

TXKTListItem* TXKTCustomContainer::GetItemByName(const std::string& name) const
{
    for (int i = 0; i < items_.Count(); ++i) {
        auto* item = static_cast<TXKTListItem*>(items_.Get(i));
        if (item->Description() == name)
            return item;
    }
    return nullptr;
}

TXKTListItem& TXKTCustomContainer::CreateItem()
{
    // The new entry is owned at once but has no index until a caller puts it into items_.
    return Create<TXKTListItem>(*this);
}

int TXKTCustomContainer::Add(TXKTListItem* item)
{
    if (item == nullptr)
        item = &CreateItem();
    const int index = items_.Add(item);
    // Reported after the entry is listed, so a handler already sees the new count and index.
    Change();
    return index;
}

void TXKTCustomContainer::Insert(int index, TXKTListItem* item)
{
    if (item == nullptr)
        item = &CreateItem();
    items_.Insert(index, item);
    Change();
}

void TXKTCustomContainer::Delete(int index)
{
    // Fetched first: a bad index raises before anything changes, and after the list deletion the
    // pointer could no longer be looked up.
    TXKTListItem& item = GetItem(index);
    items_.Delete(index);
    // Destroyed only once it is out of items_, so the list does not hold a dead pointer.
    DestroyComponent(item);
    Change();
}

void TXKTCustomContainer::GetChildren(const std::function<void(TComponent& child)>& proc) const
{
    for (int i = 0; i < items_.Count(); ++i)
        proc(*static_cast<TXKTListItem*>(items_.Get(i)));
}

TComponent* TXKTCustomContainer::CreateStreamedChild(std::string_view className,
                                                     const TClassRegistry* classes, bool first)
{
    if (first)
        Clear();
    // A trial entry shows which class this container makes. It is kept when the streamed name
    // matches, otherwise it serves only for the ancestry test.
    TXKTListItem& item = CreateItem();
    if (item.ClassName() == className) {
        Add(&item);
        return &item;
    }
    // A registered class derived from the container's own entry class.
    const TClass* type = classes ? classes->Find(className) : nullptr;
    // Evaluated before the trial entry is destroyed, since it needs that entry's class.
    const bool fits = type && type->InheritsFrom(item.ClassType());
    DestroyComponent(item);
    if (!fits)
        return nullptr;
    auto* derived = dynamic_cast<TXKTListItem*>(&classes->Create(className, *this, nullptr, {}));
    if (derived == nullptr)
        return nullptr;
    Add(derived);
    return derived;
}

void TXKTCustomContainer::Clear()
{
    // Works from the end, unlisting each entry before destroying it, so the remaining indexes stay
    // valid throughout. The change is reported even when the list was already empty.
    while (items_.Count() > 0) {
        auto* item = static_cast<TXKTListItem*>(items_.Last());
        items_.Delete(items_.Count() - 1);
        DestroyComponent(*item);
    }
    Change();
}

void TXKTCustomContainer::Move(int from, int to)
{
    if (from == to)
        return;
    items_.Move(from, to);
    Change();
}

void TXKTCustomContainer::AddList(const TXKTCustomContainer& source)
{
    for (int i = 0; i < source.GetCount(); ++i) {
        TXKTListItem& item = CreateItem();
        // Goes to items_ directly rather than through Add, so copying three entries calls Change
        // once, not three times. The entry is listed before Assign, so it has an index while it is
        // being filled.
        items_.Add(&item);
        item.Assign(&source.GetItem(i));
    }
    Change();
}

void TXKTCustomContainer::AssignSettings(const TXKTCustomContainer& source)
{
    defaultCompressed_ = source.defaultCompressed_;
}

void TXKTCustomContainer::Assign(const TPersistent* source)
{
    const auto* container = dynamic_cast<const TXKTCustomContainer*>(source);
    // The source must be of this object's class or derived from it; a source of a mere base class
    // goes to the inherited Assign.
    if (container == nullptr || !container->InheritsFrom(ClassType())) {
        TXKTBaseContainer::Assign(source);
        return;
    }
    // Must precede Clear, which would otherwise destroy the very entries to be copied.
    if (container == this)
        return;
    BeginUpdate();
    try {
        Clear();
        AssignSettings(*container);
        AddList(*container);
    } catch (...) {
        // Both ways out call EndUpdate, so the BeginUpdate above is matched even when copying an
        // entry raises.
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TXKTCustomContainer::Update(TXKTListItem& item)
{
    if (OnChange)
        OnChange(item);
}

void TXKTCustomContainer::SetPrefix(TXKTPathPrefix value)
{
    if (prefix_ == value)
        return;
    prefix_ = value;
    Change();
}

void TXKTCustomContainer::SetSource(TXKTContainerSource value)
{
    if (source_ == value)
        return;
    // The payloads go while source_ still has its old value, so an override of FreeData sees the
    // source they came from.
    if (!Loading())
        for (int i = 0; i < items_.Count(); ++i)
            static_cast<TXKTListItem*>(items_.Get(i))->FreeData();
    source_ = value;
    Change();
}
