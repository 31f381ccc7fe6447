#pragma once

// The headset's card for tests of the system layer's binding: an asound folder in a temporary
// folder where the test plugs the headset in and pulls it out, and parts made for each card
// from the emulated card's description. It keeps the cards it opened and how many of its
// equalisers are alive (each stands for a filter chain in the sound server).

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/CMemoryEqualiser.h"
#include "platform/audio/Cm6533Mixer.h"
#include "platform/audio/IHeadsetBinder.h"
#include "support/TempFolder.h"

namespace dw::test {

class FakeHeadsetBinder final : public audio::IHeadsetBinder {
public:
    // Puts the headset's card on `card`; `usbBus` is the bus place of this plug-in.
    void Plug(int card, const std::string& usbBus)
    {
        const std::filesystem::path folder = Folder(card);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "usbid") << audio::kHeadsetUsbId << "\n";
        std::ofstream(folder / "usbbus") << usbBus << "\n";
    }
    void Unplug(int card) { std::filesystem::remove_all(Folder(card)); }

    std::optional<audio::UsbCard> FindCard() const override
    {
        return audio::FindUsbCard(m_asound.Path().string(), audio::kHeadsetUsbId);
    }
    audio::HeadsetParts Open(const audio::UsbCard& card) override
    {
        std::lock_guard lock(m_lock);
        opened.push_back(card.number);
        aliveAtOpen.push_back(m_alive->load());
        if (!mixerOpens)
            return {};
        return {std::make_unique<audio::CDescribedMixer>(audio::Cm6533MixerElements()),
                std::make_unique<CountedEqualiser>(m_alive)};
    }
    int AliveEqualisers() const { return m_alive->load(); }

    bool mixerOpens = true;
    // The card numbers opened, oldest first, and how many equalisers were alive at each.
    std::vector<int> opened;
    std::vector<int> aliveAtOpen;

private:
    class CountedEqualiser final : public audio::IEqualiserChain {
    public:
        explicit CountedEqualiser(std::shared_ptr<std::atomic<int>> alive)
            : m_alive(std::move(alive))
        {
            ++*m_alive;
        }
        ~CountedEqualiser() override { --*m_alive; }
        bool SetEnabled(bool on) override { return m_memory.SetEnabled(on); }
        bool Enabled(bool& on) const override { return m_memory.Enabled(on); }
        bool SetBandGain(int band, int gainDb) override
        {
            return m_memory.SetBandGain(band, gainDb);
        }
        bool BandGain(int band, int& gainDb) const override
        {
            return m_memory.BandGain(band, gainDb);
        }

    private:
        std::shared_ptr<std::atomic<int>> m_alive;
        audio::CMemoryEqualiser m_memory;
    };

    std::filesystem::path Folder(int card) const
    {
        return m_asound.Path() / ("card" + std::to_string(card));
    }

    TempFolder m_asound{"asound"};
    std::mutex m_lock;
    std::shared_ptr<std::atomic<int>> m_alive = std::make_shared<std::atomic<int>>(0);
};

}  // namespace dw::test
