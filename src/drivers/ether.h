// ".ENET", the driver of the Ethernet card.
#pragma once

#include "types.h"

#include <array>
#include <span>

int16 EtherOpen(uint32 pb, uint32 dce);
int16 EtherControl(uint32 pb, uint32 dce);

// Copies up to count of the remaining bytes of the packet being received, and moves all four
// registers on. src is an offset into that packet, never a host address, and dest is a Mac address.
// Both ranges are checked here: if either is bad, nothing changes.
void EtherReadPacket(uint32 &src, uint32 &dest, uint32 &count, uint32 &remaining);

// For the host half, on the CPU thread: has a protocol handler read a packet that has arrived.
void ether_receive(uint32 handler, std::span<const uint8> packet);

inline uint32 ether_data;  // The Mac address of the driver's block, once it is open.

// The host half.

inline bool net_open;
inline std::array<uint8, 6> ether_addr;

void EtherInit();
void EtherExit();
void EtherReset();
void EtherInterrupt();

// Called only while net_open is set.
int16 ether_add_multicast(uint32 pb);
int16 ether_del_multicast(uint32 pb);
int16 ether_attach_ph(uint16 type, uint32 handler);
int16 ether_detach_ph(uint16 type);
int16 ether_write(uint32 wds);

// An entry of a write data structure. The first entry's buffer starts with the Ethernet header.
constexpr uint32 wdsLength = 0;
constexpr uint32 wdsBuffer = 2;
