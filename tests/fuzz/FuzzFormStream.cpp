// Stored forms: any bytes read by the form reader into a root that may create components of a
// few registered classes (values of every kind, a sub-object, list entries, references, parents,
// a picture).
// The documented refusal is EReadError (EClassNotFound among them), from an entry's own
// record EStreamError, or EPropertyError for a value its property refuses. What was read, written again, reads into a new root to the same bytes.
#include "persistence/ClassRegistry.h"
#include "support/Exceptions.h"
#include "unit/classlib/FormStreamBytes.h"
#include "unit/classlib/StoredPicture.h"
#include "fuzz/FuzzDriver.h"
#include "persistence/PropertyTable.h"
#include "parts/Xktbevel.h"
#include "lists/Xktgenericlist.h"
#include "lists/Xktstringlist.h"

namespace {

// Builds a component tree from the input, writes it out, builds a second tree from that writing
// and writes it again; the two writings must match. TFuzzWidget supplies the property kinds, and
// Classes tells the reader which classes it may create. ReadForm turns the documented refusals
// into false, which ends the run quietly for the input but is a finding for the form's own
// writing.
enum class TShade { shLight, shDark };

class TFuzzWidget : public TComponent {
    CLASSLIB_CLASS_PUBLISHED(TFuzzWidget, TComponent)
public:
    TFuzzWidget(TComponent* owner, TComponent* parent, std::string name)
        : TComponent(owner, std::move(name)), parent_(parent)
    {
    }
    // The parent is fixed at construction and may differ from the owner: in the seeds Placed is
    // owned by the root but has Panel as its parent.
    TComponent* ParentComponent() const override { return parent_; }

    int Delta() const { return delta_; }
    void SetDelta(int value) { delta_ = value; }
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade value) { shade_ = value; }
    double Ratio() const { return ratio_; }
    void SetRatio(double value) { ratio_ = value; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value) { caption_ = value; }
    TXKTBevel* Bevel() const { return &bevel_; }
    TComponent* Peer() const { return peer_; }
    void SetPeer(TComponent* peer) { peer_ = peer; }

    PictureData picture;

    // The picture has no entry in the property table and is stored as binary data through these
    // two callbacks. The last argument says whether there is anything to store: a picture without
    // a class name counts as none.
    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        filer.DefineBinaryProperty(
            "Picture", [this](TStream& stream) { picture = ReadStoredPicture(stream); },
            [this](TStream& stream) { WriteStoredPicture(stream, picture); }, !picture.className.empty());
    }

private:
    TComponent* parent_;
    // The initial values of delta_, active_ and shade_ equal the defaults declared in
    // PublishProperties; change them together, or a default no longer describes a new widget.
    int delta_ = 5;
    bool active_ = true;
    TShade shade_ = TShade::shLight;
    double ratio_ = 0;
    std::string caption_;
    // Mutable because the const getter hands out a pointer through which the bevel can be changed.
    // The widget holds the bevel itself, so that pointer lasts no longer than the widget.
    mutable TXKTBevel bevel_;
    // Refers to another component without owning it; null when no peer is set.
    TComponent* peer_ = nullptr;
};

void TFuzzWidget::PublishProperties(TPropertyTable& table)
{
    table.Property("Delta", &TFuzzWidget::Delta, &TFuzzWidget::SetDelta).Default = 5;
    table.Property("Active", &TFuzzWidget::Active, &TFuzzWidget::SetActive).Default = 1;
    // The names stand in the order of TShade's values, so the default 0 is shLight and shDark is
    // 1.
    table.Enumeration("Shade", &TFuzzWidget::Shade, &TFuzzWidget::SetShade, {"shLight", "shDark"}).Default =
        0;
    table.Property("Ratio", &TFuzzWidget::Ratio, &TFuzzWidget::SetRatio);
    table.Property("Caption", &TFuzzWidget::Caption, &TFuzzWidget::SetCaption);
    table.SubObject("Bevel", &TFuzzWidget::Bevel);
    table.Reference("Peer", &TFuzzWidget::Peer, &TFuzzWidget::SetPeer);
}

TClassRegistry Classes()
{
    TClassRegistry classes;
    // The widget needs its own factory because its constructor takes a parent as well as an owner
    // and a name.
    classes.Register(TFuzzWidget::Class,
                     [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
                         return TComponent::Create<TFuzzWidget>(owner, parent, std::move(name));
                     });
    classes.Register<TXKTStringList>();
    classes.Register<TXKTStringListItem>();
    classes.Register<TXKTGenericList>();
    classes.Register<TXKTGenericListItem>();
    return classes;
}

// Returns false only for the three refusals; another exception passes through and ends the run as
// a finding. After false the root may hold part of the form, so callers do not go on to use it.
bool ReadForm(const TClassRegistry& classes, const std::string& bytes, TComponent& root)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes);
    // Writing leaves the position at the end, where the reader would find nothing.
    stream.SetPosition(0);
    try {
        TReader(stream, &classes).ReadRoot(root);
        return true;
    } catch (const EReadError&) {
    } catch (const EStreamError&) {
    } catch (const EPropertyError&) {
    }
    return false;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    TComponent root(nullptr, "Root");
    // The created components belong to the root, so these references stay valid until the function
    // returns. Panel gets values away from its defaults, for example -300 instead of 5.
    auto& panel = TComponent::Create<TFuzzWidget>(root, &root, "Panel");
    panel.SetDelta(-300);
    panel.SetShade(TShade::shDark);
    panel.SetRatio(2.5);
    panel.Bevel()->SetWidthOuter(3);
    panel.picture = SmallStoredBitmap();
    auto& placed = TComponent::Create<TFuzzWidget>(root, &panel, "Placed");
    placed.SetCaption("text");
    placed.SetActive(false);
    placed.SetPeer(&panel);
    auto& notes = TComponent::Create<TXKTStringList>(root, "Notes");
    notes.GetArrayItem(notes.Add()).Items().Add("line");
    notes.GetArrayItem(notes.Add()).SetDescription("second");
    auto& data = TComponent::Create<TXKTGenericList>(root, "Data");
    data.Add();
    // The second seed has the widget itself as the root of the form rather than a component inside
    // it.
    return {Written(root), Written(panel)};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and shared by later ones; the roots below are new for every input,
    // so nothing read carries over.
    static const TClassRegistry classes = Classes();
    TComponent root(nullptr, "Root");
    if (!ReadForm(classes, std::string(reinterpret_cast<const char*>(data), size), root))
        return;
    // The comparison starts from this writing and not from the input, since different input bytes
    // may stand for the same values.
    const std::string again = Written(root);
    // Has the same name as the first root, so the names given here cannot make the writings
    // differ.
    TComponent copy(nullptr, "Root");
    if (!ReadForm(classes, again, copy))
        FuzzFail("a form written from what was read cannot be read");
    if (Written(copy) != again)
        FuzzFail("a form written from what was read reads back to other bytes");
}
