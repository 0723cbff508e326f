#include "app/KronaltApplication.h"

int main(int argc, char** argv) {
    KronaltApplication app(argc, argv);
    return 0;
}
