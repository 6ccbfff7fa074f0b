#include <cstdio>

int main(int argc, char**)
{
    if (argc < 3) {
        std::fputs("Nutzung: veskor <lebenslauf.pdf|.txt> <stellenanzeige.pdf|.txt>\n", stderr);
        return 1;
    }
    return 0;
}
