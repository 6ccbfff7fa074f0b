/*
 * Word lists behind diploma and trade detection, held as constexpr arrays of folded keys in an
 * anonymous namespace and reached only through the accessor functions at the end. Level arrays are
 * gathered into `levels` and trade arrays into `trades`; each array is one group, and its position
 * in that outer array is the number the detector uses as its identity (a level index, and a trade
 * written "#<index>"). Inserting or reordering an array therefore changes every later identity.
 * Each entry is split into words at single blanks, so words must be separated by exactly one
 * blank, with no blank at the start.
 */
#include "ats/diploma_words.h"

namespace merovant::ats::word_lists {

namespace {

// The apprenticeship of three or four years.
constexpr std::string_view level_proficiency[] = { "efz", "cfc", "afc", "eidgenoessisches faehigkeitszeugnis",
    "eidgenoessischem faehigkeitszeugnis", "eidgenoessischen faehigkeitszeugnis", "eidg faehigkeitszeugnis",
    "faehigkeitszeugnis", "certificat federal de capacite", "attestato federale di capacita", "federal vet diploma" };
// The apprenticeship of two years.
constexpr std::string_view level_vocational[]
    = { "eba", "afp", "cfp", "eidgenoessisches berufsattest", "eidgenoessischem berufsattest", "eidg berufsattest",
          "berufsattest", "attestation federale de formation professionnelle",
          "certificato federale di formazione pratica", "federal vet certificate" };
// The federal professional examination.
constexpr std::string_view level_professional[] = { "eidg fachausweis", "eidgenoessischer fachausweis",
    "eidgenoessischem fachausweis", "eidgenoessischen fachausweis", "fachausweis", "brevet federal", "bf",
    "attestato professionale federale", "apf", "federal pet diploma" };
// The higher federal professional examination.
constexpr std::string_view level_higher_professional[]
    = { "eidg diplom", "eidgenoessisches diplom", "eidgenoessischem diplom", "hoehere fachpruefung", "diplome federal",
          "diploma federale", "advanced federal pet diploma" };
// The college of higher education.
constexpr std::string_view level_college[]
    = { "hf", "es", "sss", "hoehere fachschule", "ecole superieure", "scuola specializzata superiore" };

// Group order gives the level numbers: 0 is the three- or four-year apprenticeship, 1 the two-year
// one, 2 the professional examination, 3 the higher one and 4 the college. A one-word entry of at
// most three letters ("efz", "hf", "es", "bf") counts as a level only if the text writes it in
// capitals, and only when the caller asks for capitals. This keeps a lowercase "es" in running
// text from starting a mention.
constexpr std::span<std::string_view const> levels[]
    = { level_proficiency, level_vocational, level_professional, level_higher_professional, level_college };

// Trades follow the same pattern: one array is one group. Women's and men's forms are separate
// entries because keys are matched as whole words. Cook is group 0, so "Koch EFZ" gives level 0,
// trade "#0" and the identity "0#0" from diploma_identity.
constexpr std::string_view trade_cook[] = { "koch", "koechin", "cuisinier", "cuisiniere", "cuoco", "cuoca", "cook" };
constexpr std::string_view trade_health_care[]
    = { "fachfrau gesundheit", "fachmann gesundheit", "fage", "assc", "assistant en soins et sante communautaire",
          "assistante en soins et sante communautaire", "operatore sociosanitario", "operatrice sociosanitaria",
          "operatore sociosanitaria", "sociosanitario", "sociosanitaria", "oss", "healthcare assistant" };
// Trade abbreviations such as "ase" and "osa" are matched whatever their case. Only a level's
// short abbreviation is held to capitals.
constexpr std::string_view trade_social_care[] = { "fachfrau betreuung", "fachmann betreuung", "fabe", "ase",
    "assistant socio educatif", "assistante socio educative", "operatore socioassistenziale",
    "operatrice socioassistenziale", "socioassistenziale", "osa", "social care worker" };
constexpr std::string_view trade_care_aide[] = { "assistent gesundheit und soziales",
    "assistentin gesundheit und soziales", "ags", "aide en soins et accompagnement", "asa",
    "addetto alle cure sociosanitarie", "addetta alle cure sociosanitarie" };
constexpr std::string_view trade_commerce[] = { "kauffrau", "kaufmann", "employe de commerce", "employee de commerce",
    "impiegato di commercio", "impiegata di commercio", "commercial employee" };
constexpr std::string_view trade_logistics[] = { "logistiker", "logistikerin", "logisticien", "logisticienne",
    "logistico", "logistica", "addetto alla logistica", "addetta alla logistica", "logistician" };
constexpr std::string_view trade_electrician[]
    = { "elektroinstallateur", "elektroinstallateurin", "elektriker", "elektrikerin", "electricien", "electricienne",
          "elettricista", "installateur electricien", "installatrice electricienne", "installatore elettricista",
          "installatrice elettricista", "electrician", "electrical installer" };
// The search before a level tries the earliest start first. So "montage elektriker" wins over the
// electrician group's "elektriker" when both end on the same word, and the mention gets this group
// rather than group 6.
constexpr std::string_view trade_assembly_electrician[] = { "montage elektriker", "montage elektrikerin",
    "electricien de montage", "electricienne de montage", "elettricista di montaggio" };
constexpr std::string_view trade_polymechanic[] = { "polymechaniker", "polymechanikerin", "polymecanicien",
    "polymecanicienne", "polimeccanico", "polimeccanica", "polymechanic" };
constexpr std::string_view trade_production_mechanic[] = { "produktionsmechaniker", "produktionsmechanikerin",
    "mecanicien de production", "mecanicienne de production", "meccanico di produzione", "production mechanic" };
constexpr std::string_view trade_mason[] = { "maurer", "maurerin", "macon", "muratore", "bricklayer", "mason" };
constexpr std::string_view trade_painter[]
    = { "maler", "malerin", "peintre", "peintre en batiment", "pittore", "pittrice", "painter" };
constexpr std::string_view trade_medical_assistant[] = { "medizinische praxisassistentin",
    "medizinischer praxisassistent", "praxisassistentin", "praxisassistent", "mpa", "assistante medicale",
    "assistant medical", "assistente di studio medico", "medical practice assistant" };
constexpr std::string_view trade_informatics[]
    = { "informatiker", "informatikerin", "informaticien", "informaticienne", "informatico", "ict specialist" };
constexpr std::string_view trade_retail[]
    = { "detailhandelsfachfrau", "detailhandelsfachmann", "gestionnaire du commerce de detail",
          "impiegato del commercio al dettaglio", "impiegata del commercio al dettaglio", "retail specialist" };
constexpr std::string_view trade_restaurant[] = { "restaurationsfachfrau", "restaurationsfachmann",
    "specialiste en restauration", "impiegato di ristorazione", "impiegata di ristorazione" };
constexpr std::string_view trade_pharmacy[]
    = { "pharma assistent", "pharma assistentin", "pharmaassistent", "pharmaassistentin", "assistant en pharmacie",
          "assistante en pharmacie", "assistente di farmacia", "pharmacy assistant" };
constexpr std::string_view trade_dental[] = { "dentalassistent", "dentalassistentin", "assistant dentaire",
    "assistante dentaire", "assistente dentale", "dental assistant" };
constexpr std::string_view trade_gardener[] = { "gaertner", "gaertnerin", "horticulteur", "horticultrice", "paysagiste",
    "giardiniere", "giardiniera", "gardener" };
constexpr std::string_view trade_farmer[]
    = { "landwirt", "landwirtin", "agriculteur", "agricultrice", "agricoltore", "agricoltrice", "farmer" };
constexpr std::string_view trade_hairdresser[]
    = { "coiffeur", "coiffeuse", "parrucchiere", "parrucchiera", "hairdresser" };
constexpr std::string_view trade_beautician[]
    = { "kosmetiker", "kosmetikerin", "estheticien", "estheticienne", "estetista", "beautician" };
constexpr std::string_view trade_joiner[]
    = { "schreiner", "schreinerin", "menuisier", "menuisiere", "ebeniste", "falegname", "joiner" };
constexpr std::string_view trade_carpenter[]
    = { "zimmermann", "zimmerin", "charpentier", "charpentiere", "carpentiere", "carpenter" };
constexpr std::string_view trade_automation[]
    = { "automatiker", "automatikerin", "automaticien", "automaticienne", "automatista" };
constexpr std::string_view trade_electronics[] = { "elektroniker", "elektronikerin", "electronicien", "electronicienne",
    "elettronico", "elettronica", "electronics technician" };
constexpr std::string_view trade_car_mechatronics[]
    = { "automobil mechatroniker", "automobil mechatronikerin", "automobilmechatroniker", "mecatronicien d automobiles",
          "mecatronicienne d automobiles", "meccatronico d automobili" };
constexpr std::string_view trade_plumber[] = { "sanitaerinstallateur", "sanitaerinstallateurin",
    "installateur sanitaire", "installatrice sanitaire", "installatore sanitario", "plumber" };
constexpr std::string_view trade_heating[] = { "heizungsinstallateur", "heizungsinstallateurin",
    "installateur en chauffage", "installatrice en chauffage", "installatore di riscaldamenti" };
constexpr std::string_view trade_roofer[]
    = { "dachdecker", "dachdeckerin", "couvreur", "couvreuse", "copritetto", "roofer" };
constexpr std::string_view trade_baker[] = { "baecker konditor confiseur", "baeckerin konditorin confiseurin",
    "baecker", "baeckerin", "boulanger patissier confiseur", "boulangere patissiere confiseuse", "boulanger",
    "boulangere", "panettiere pasticciere", "panettiere", "baker" };
constexpr std::string_view trade_florist[] = { "florist", "floristin", "fleuriste", "fiorista" };
constexpr std::string_view trade_caretaker[] = { "hauswart", "hauswartin", "concierge", "custode", "caretaker" };
// "treuhand" names the field rather than the person. It lets a level followed directly by the
// field, with no joining word, still resolve to this group.
constexpr std::string_view trade_fiduciary[] = { "treuhaender", "treuhaenderin", "treuhand", "agent fiduciaire",
    "agente fiduciaire", "fiduciaire", "fiduciario", "fiduciaria", "fiduciary" };
// Accounting (group 34) and controlling (group 35) are separate groups. A CV diploma in one never
// covers a job that asks for the other, because identities compare the group number and not the
// words.
constexpr std::string_view trade_accounting[]
    = { "fachfrau finanz und rechnungswesen", "fachmann finanz und rechnungswesen", "finanz und rechnungswesen",
          "specialiste en finance et comptabilite", "specialista in finanza e contabilita", "finance et comptabilite",
          "finanza e contabilita", "finance", "finanza", "finanz" };
constexpr std::string_view trade_controlling[] = { "experte in rechnungslegung und controlling",
    "expertin in rechnungslegung und controlling", "expert en finance et controlling",
    "experte en finance et controlling", "esperto in finanza e controlling", "esperta in finanza e controlling" };
constexpr std::string_view trade_nursing[]
    = { "pflegefachfrau", "pflegefachmann", "pflegefachperson", "pflege", "infirmier", "infirmiere", "soins infirmiers",
          "infermiere", "infermiera", "cure infermieristiche", "nurse", "nursing" };
constexpr std::string_view trade_laboratory[]
    = { "laborant", "laborantin", "laborantine", "laboratorista", "laboratory technician" };
constexpr std::string_view trade_maintenance[] = { "fachmann betriebsunterhalt", "fachfrau betriebsunterhalt",
    "agent d exploitation", "agente d exploitation", "operatore per la manutenzione" };
constexpr std::string_view trade_housekeeping[] = { "fachmann hauswirtschaft", "fachfrau hauswirtschaft",
    "gestionnaire en intendance", "impiegato d economia domestica", "impiegata d economia domestica" };
constexpr std::string_view trade_cleaning[] = { "gebaeudereiniger", "gebaeudereinigerin", "agent de proprete",
    "agente de proprete", "operatore di edifici e infrastrutture" };
constexpr std::string_view trade_metal[] = { "metallbauer", "metallbauerin", "constructeur metallique",
    "constructrice metallique", "metalcostruttore", "metalworker" };
constexpr std::string_view trade_tiler[]
    = { "plattenleger", "plattenlegerin", "carreleur", "carreleuse", "piastrellista", "tiler" };
constexpr std::string_view trade_body_shop[] = { "carrosseriespengler", "carrosseriespenglerin", "carrossier toleur",
    "carrossiere toleuse", "carrozziere lattoniere" };
constexpr std::string_view trade_tinsmith[] = { "spengler", "spenglerin", "ferblantier", "ferblantiere", "lattoniere" };
constexpr std::string_view trade_media[]
    = { "mediamatiker", "mediamatikerin", "mediamaticien", "mediamaticienne", "mediamatico" };
constexpr std::string_view trade_watchmaker[]
    = { "uhrmacher", "uhrmacherin", "horloger", "horlogere", "orologiaio", "orologiaia", "watchmaker" };
constexpr std::string_view trade_podiatrist[]
    = { "podologe", "podologin", "podologue", "podologo", "podologa", "podiatrist" };
constexpr std::string_view trade_graphic[]
    = { "grafiker", "grafikerin", "graphiste", "grafico", "grafica", "graphic designer" };
constexpr std::string_view trade_printing[] = { "polygraf", "polygrafin", "polygraphe", "poligrafo", "poligrafa" };
constexpr std::string_view trade_winemaker[]
    = { "winzer", "winzerin", "viticulteur", "viticultrice", "viticoltore", "viticoltrice", "winemaker" };
constexpr std::string_view trade_animal_keeper[] = { "tierpfleger", "tierpflegerin", "gardien d animaux",
    "gardienne d animaux", "guardiano di animali", "animal keeper" };
constexpr std::string_view trade_childhood[]
    = { "kindererzieher", "kindererzieherin", "kindheitspaedagoge", "kindheitspaedagogin", "educateur de l enfance",
          "educatrice de l enfance", "educatore dell infanzia", "educatrice dell infanzia" };
// Social insurance (group 53) and insurance (group 54) are kept apart for the same reason. In
// "brevet federal en assurances" the level is group 2; "en" is skipped as a joining word, and
// "assurances" resolves to group 54. The identity is "2#54".
constexpr std::string_view trade_social_insurance[]
    = { "sozialversicherungs fachmann", "sozialversicherungs fachfrau", "sozialversicherungsfachmann",
          "sozialversicherungsfachfrau", "specialiste en assurances sociales", "specialista in assicurazioni sociali" };
constexpr std::string_view trade_insurance[] = { "versicherungsfachmann", "versicherungsfachfrau",
    "versicherungsfachleute", "assurances", "assurance", "assicurazioni", "insurance" };
// The two adjacent literals join into one six-word entry. A trade written before its level is
// searched for only as a phrase of at most eight words ending right before the level, so longer
// entries would never be found in that position.
constexpr std::string_view trade_pharma_technology[]
    = { "chemie und pharmatechnologe", "chemie und pharmatechnologin", "pharmatechnologe", "pharmatechnologin",
          "technologue en production chimique et "
          "pharmaceutique",
          "tecnologo di chimica e farmaceutica" };
constexpr std::string_view trade_draughtsman[]
    = { "zeichner", "zeichnerin", "dessinateur", "dessinatrice", "disegnatore", "disegnatrice", "draughtsman" };
constexpr std::string_view trade_social_pedagogy[]
    = { "sozialpaedagoge", "sozialpaedagogin", "sozialpaedagogik", "educateur social", "educatrice sociale",
          "education sociale", "educatore sociale", "educazione sociale", "social pedagogue" };
constexpr std::string_view trade_mechanical_engineering[]
    = { "maschinenbau", "maschinentechnik", "meccanica", "mecanique", "genie mecanique", "mechanical engineering" };
// This generic group is what pairs with the college level in "Techniker HF", giving level 4 and
// trade "#59", so the identity "4#59".
constexpr std::string_view trade_technician[]
    = { "techniker", "technikerin", "technicien", "technicienne", "tecnico", "tecnica", "technician" };

// Sixty groups, indexed 0 to 59 in this order. The index is what ends up after "#" in a mention's
// trade, and the CV and job sides must both resolve through this same list for their identities to
// compare equal.
constexpr std::span<std::string_view const> trades[] = { trade_cook, trade_health_care, trade_social_care,
    trade_care_aide, trade_commerce, trade_logistics, trade_electrician, trade_assembly_electrician, trade_polymechanic,
    trade_production_mechanic, trade_mason, trade_painter, trade_medical_assistant, trade_informatics, trade_retail,
    trade_restaurant, trade_pharmacy, trade_dental, trade_gardener, trade_farmer, trade_hairdresser, trade_beautician,
    trade_joiner, trade_carpenter, trade_automation, trade_electronics, trade_car_mechatronics, trade_plumber,
    trade_heating, trade_roofer, trade_baker, trade_florist, trade_caretaker, trade_fiduciary, trade_accounting,
    trade_controlling, trade_nursing, trade_laboratory, trade_maintenance, trade_housekeeping, trade_cleaning,
    trade_metal, trade_tiler, trade_body_shop, trade_tinsmith, trade_media, trade_watchmaker, trade_podiatrist,
    trade_graphic, trade_printing, trade_winemaker, trade_animal_keeper, trade_childhood, trade_social_insurance,
    trade_insurance, trade_pharma_technology, trade_draughtsman, trade_social_pedagogy, trade_mechanical_engineering,
    trade_technician };

// A word found here is never taken as the name of an unlisted trade. In "Lehre EFZ" the word
// before the level is "lehre"; no group knows it, and this list rules it out as a trade of its
// own. The mention therefore gets no trade. The comparison is exact, so entries must be in the
// folded form ("eidgenoessisch", not "eidgenössisch").
constexpr std::string_view schooling[] = { "lehre", "berufslehre", "grundbildung", "berufliche grundbildung",
    "abschluss", "lehrabschluss", "berufsabschluss", "ausbildung", "berufsausbildung", "diplom", "titel", "niveau",
    "stufe", "formation", "apprentissage", "titre", "diplome", "formazione", "tirocinio", "apprendistato", "titolo",
    "diploma", "apprenticeship", "degree", "qualification", "training", "certificate", "mit", "avec", "con", "with",
    "oder", "ou", "o", "or", "und", "et", "e", "and", "dipl", "eidg", "eidgenoessisch", "federal", "federale",
    "gleichwertig", "gleichwertige", "equivalent", "equivalente", "jugee", "juge" };

// Between a level and the trade after it, up to three of these words are skipped, and no
// punctuation may stand between them. "CFC en tant que polymecanicien" uses all three ("en",
// "tant", "que"), so a fourth joining word would leave the trade unread. Inside an unlisted trade,
// a word from this list is taken in only when a word that may name a trade follows it.
constexpr std::string_view joints[] = { "de", "d", "di", "del", "della", "dell", "als", "in", "en", "quale", "come",
    "as", "a", "an", "tant", "que", "qu", "im", "fuer", "of", "al", "alla", "du", "des" };

// Like the other lists, these are folded single-word keys compared as whole words, so each entry
// must be written in that form to match at all.
constexpr std::string_view generic_occupations[] = { "fachfrau", "fachmann", "fachperson", "fachleute", "mitarbeiter",
    "mitarbeiterin", "mitarbeitende", "mitarbeitender", "angestellte", "angestellter", "hilfe", "helfer", "helferin",
    "kraft", "person", "assistent", "assistentin", "spezialist", "spezialistin", "leiter", "leiterin", "berater",
    "beraterin", "verantwortlicher", "verantwortliche" };

}

// Each accessor returns a span over a static constexpr array, so the views stay valid for the
// whole program and nothing is copied. The detector builds its phrase sets from the level and
// trade groups only once, on first use.
std::span<std::span<std::string_view const> const> diploma_levels() { return levels; }
std::span<std::span<std::string_view const> const> trade_groups() { return trades; }
// These flat lists are searched by exact key equality, one word at a time. A multi-word entry here
// could never match a single run.
std::span<std::string_view const> schooling_words() { return schooling; }
std::span<std::string_view const> trade_joints() { return joints; }
std::span<std::string_view const> generic_occupation_words() { return generic_occupations; }

}
