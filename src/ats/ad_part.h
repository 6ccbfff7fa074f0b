#pragma once

#include <cstdint>

namespace merovant::ats {

// What a part of a job ad is about. Every reading of the ad (its title, its employer, its
// keywords and their required marks, the documents it asks for) goes by these parts.
enum class AdPart : std::uint8_t {
    // The lines before the first heading: the employer, the title, the opening sentences.
    Head,
    // A heading that introduces the job ("Die Stelle", "Le poste", "Job description").
    Introduction,
    Tasks,
    Requirements,
    // What is welcome but not required ("Von Vorteil", "Atouts", "Nice to have").
    Optional,
    // What the employer gives: pay, benefits, conditions.
    Offer,
    // How to apply and with which documents.
    Application,
    // The employer speaking of itself ("Über uns", "Qui sommes-nous ?").
    About,
    // Whom to ask, and the address lines at the foot of the ad.
    Contact,
    // Start date, place and workload ("Eintritt", "Entrée en fonction", "Luogo di lavoro").
    Details,
    // One position of an ad that offers several ("Stelle 2: Servicemitarbeiter/in").
    Position,
    // A heading of no known kind: it ends the part before it and says nothing itself.
    Other,
};

}
