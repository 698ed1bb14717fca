/*
 * Opens its own Wayland connection, apart from any the test program already has, and blocks until
 * KWin answers or the attempt is given up. One roundtrip finds the globals, a second brings in
 * each output's position, and the outputs sorted by that position are then paired with the layout
 * by index. All changes travel in one configuration object, whose applied or failed event decides
 * the result. The callbacks share a single local state, so nothing outlives the call except KWin's
 * new arrangement.
 */
#pragma once

// KWin's outputs rescaled and placed as a test asks, through KWin's own output management (what
// its display settings use): its virtual backend starts every output at one scale.

#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

#include <QPoint>

#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>

// Positions count in scaled units: a 1200 pixel wide output at scale 1.5 covers 800, so a
// neighbour on its right starts at x = 800.
struct KWinOutputLayout
{
    QPoint position; // logical
    double scale = 1;
};

// Applies `layout` to KWin's outputs in the order of their positions, left to right; false when
// KWin offers no output management, has fewer outputs, or refuses the configuration.
inline bool setKWinOutputs(const std::vector<KWinOutputLayout>& layout)
{
    struct Device
    {
        kde_output_device_v2* device = nullptr;
        int x = 0;
    };
    struct State
    {
        wl_registry* registry = nullptr;
        kde_output_management_v2* management = nullptr;
        std::vector<Device> devices;
        // Stays 0 while no answer has come, which the wait loop tests and the final return counts
        // as failure.
        int answered = 0; // 1 applied, -1 failed
    } state;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return false;
    }
    state.registry = wl_display_get_registry(display);
    // libwayland keeps the pointer to a listener instead of copying it, hence static; the lambdas
    // capture nothing and reach the state through the data argument.
    static const wl_registry_listener registryListener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
            auto* state = static_cast<State*>(data);
            if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0) {
                // Binding above the advertised version is a protocol error, and the cap at 2 keeps
                // events of later versions away from the listeners here.
                state->management = static_cast<kde_output_management_v2*>(
                    wl_registry_bind(registry, name, &kde_output_management_v2_interface, std::min(version, 2u)));
            } else if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0) {
                state->devices.push_back({static_cast<kde_output_device_v2*>(
                    wl_registry_bind(registry, name, &kde_output_device_v2_interface, std::min(version, 2u)))});
            }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(state.registry, &registryListener, &state);
    wl_display_roundtrip(display);
    // Only the geometry event's x is kept. The other handlers are empty but must exist, since
    // libwayland aborts when an event arrives for a null one.
    static const kde_output_device_v2_listener deviceListener = {
        [](void* data, kde_output_device_v2*, int32_t x, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
           int32_t) { static_cast<Device*>(data)->x = x; },
        [](void*, kde_output_device_v2*, kde_output_device_mode_v2*) {},
        [](void*, kde_output_device_v2*, kde_output_device_mode_v2*) {},
        [](void*, kde_output_device_v2*) {},
        [](void*, kde_output_device_v2*, wl_fixed_t) {},
        [](void*, kde_output_device_v2*, const char*) {},
        [](void*, kde_output_device_v2*, int32_t) {},
        [](void*, kde_output_device_v2*, const char*) {},
        [](void*, kde_output_device_v2*, const char*) {},
        [](void*, kde_output_device_v2*, const char*) {},
        [](void*, kde_output_device_v2*, uint32_t) {},
        [](void*, kde_output_device_v2*, uint32_t) {},
        [](void*, kde_output_device_v2*, uint32_t) {},
        [](void*, kde_output_device_v2*, uint32_t) {},
        [](void*, kde_output_device_v2*, const char*) {},
    };
    // Each listener holds the address of a vector element, so the vector must not grow while
    // positions are coming in.
    for (Device& device : state.devices) {
        kde_output_device_v2_add_listener(device.device, &deviceListener, &device);
    }
    wl_display_roundtrip(display);
    // Sorting moves devices between elements while the listeners keep their old addresses, so x is
    // not to be relied on after this.
    std::sort(state.devices.begin(), state.devices.end(), [](const Device& a, const Device& b) { return a.x < b.x; });
    if (state.management && state.devices.size() >= layout.size()) {
        kde_output_configuration_v2* configuration = kde_output_management_v2_create_configuration(state.management);
        static const kde_output_configuration_v2_listener configurationListener = {
            [](void* data, kde_output_configuration_v2*) { static_cast<State*>(data)->answered = 1; },
            [](void* data, kde_output_configuration_v2*) { static_cast<State*>(data)->answered = -1; },
        };
        kde_output_configuration_v2_add_listener(configuration, &configurationListener, &state);
        for (size_t i = 0; i < layout.size(); ++i) {
            // The scale travels as 24.8 fixed point: 1.5 is sent as 384, which is 384/256.
            kde_output_configuration_v2_scale(configuration, state.devices[i].device,
                                              wl_fixed_from_double(layout[i].scale));
            kde_output_configuration_v2_position(configuration, state.devices[i].device, layout[i].position.x(),
                                                 layout[i].position.y());
        }
        kde_output_configuration_v2_apply(configuration);
        // The roundtrip in the condition dispatches the answer, so the body is empty; a connection
        // error or 1000 roundtrips also end the wait.
        for (int tries = 0; state.answered == 0 && tries < 1000 && wl_display_roundtrip(display) >= 0; ++tries) {
        }
        kde_output_configuration_v2_destroy(configuration);
    }
    // Disconnecting does not free the proxies, so they are destroyed while the display still
    // exists.
    for (Device& device : state.devices) {
        kde_output_device_v2_destroy(device.device);
    }
    if (state.management) {
        kde_output_management_v2_destroy(state.management);
    }
    wl_registry_destroy(state.registry);
    wl_display_disconnect(display);
    return state.answered == 1;
}
