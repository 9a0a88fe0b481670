// The jumper's behaviours register themselves from their own sources; this file anchors the library.
namespace hoplet_anchor {
int Anchor() { return 0; }
}  // namespace hoplet_anchor
