// The quiz's entry: a toolkit context for the run, the platform's start-up, then the application
// object creates the main window from its description and runs until that window closes.
#include "app/run_quiz.h"

int main() { return app::RunQuiz(); }
