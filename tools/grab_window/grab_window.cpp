// Writes a PNG picture of a top-level window of the X display, found by its
// title, as soon as it is mapped, with the frame and title bar of the window
// manager if one runs: grab_window TITLE OUT.png [SECONDS].
// It reads the screen from outside, so the program looked at needs no hook.
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t atom) {
    auto cookie = xcb_get_property(x, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    if (reply == nullptr) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

bool HasTitle(xcb_connection_t* x, xcb_window_t window, const std::string& title) {
    return Property(x, window, Atom(x, "_NET_WM_NAME")) == title || Property(x, window, XCB_ATOM_WM_NAME) == title;
}

bool Viewable(xcb_connection_t* x, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// The viewable window with the title at any depth below window.
std::optional<xcb_window_t> FindBelow(xcb_connection_t* x, xcb_window_t window, const std::string& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
    if (tree == nullptr) return std::nullopt;
    std::optional<xcb_window_t> found;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (HasTitle(x, children[i], title) && Viewable(x, children[i])) {
            found = children[i];
        } else {
            found = FindBelow(x, children[i], title);
        }
    }
    free(tree);
    return found;
}

// The child of the root that holds window: the window manager's frame with
// its title bar, or the window itself where no window manager runs.
xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t root, xcb_window_t window) {
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
        if (tree == nullptr) return window;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) return window;
        window = parent;
    }
}

// Where a window manager runs, the picture waits for it to frame the window.
bool WindowManagerRuns(xcb_connection_t* x, xcb_window_t root) {
    return !Property(x, root, Atom(x, "_NET_SUPPORTING_WM_CHECK")).empty();
}

std::optional<xcb_window_t> FindMapped(xcb_connection_t* x, xcb_window_t root, const std::string& title) {
    const std::optional<xcb_window_t> window = FindBelow(x, root, title);
    if (!window) return std::nullopt;
    const xcb_window_t top = TopLevelOf(x, root, *window);
    if (top == *window && WindowManagerRuns(x, root)) return std::nullopt;
    return Viewable(x, top) ? std::optional(top) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: grab_window TITLE OUT.png [SECONDS]\n");
        return 2;
    }
    const std::string title = argv[1];
    const double seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "grab_window: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::optional<xcb_window_t> window;
    while (!(window = FindMapped(x, screen->root, title))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "grab_window: no window titled \"%s\"\n", title.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Give the window a moment to paint its first frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, *window), nullptr);
    if (geometry == nullptr) return 1;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, *window, 0, 0, geometry->width, geometry->height, ~0u), nullptr);
    if (image == nullptr || image->depth != 24) {
        std::fprintf(stderr, "grab_window: cannot read the window's pixels (needs a 24-bit screen)\n");
        return 1;
    }
    const QImage picture(xcb_get_image_data(image), geometry->width, geometry->height, QImage::Format_RGB32);
    const bool saved = picture.copy().save(argv[2], "PNG");
    free(image);
    free(geometry);
    xcb_disconnect(x);
    return saved ? 0 : 1;
}
