// The screens the main loop runs. Each working screen joins here as its module
// lands; a state whose screen is not listed does nothing.
#include "editing/choice.h"
#include "editing/data.h"
#include "editing/data2.h"
#include "editing/factor.h"
#include "editing/pairwise_screen.h"
#include "evaluation/evaluation_screen.h"
#include "evaluation/robustness_screen.h"
#include "model/backup.h"
#include "model/model.h"
#include "report/export.h"
#include "report/print_menu.h"
#include "shell/frame.h"
#include "shell/goal_screen.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace pn {

ShellScreens ProgramScreens() {
  ShellScreens screens;
  screens.drawTitleBar = DrawTitleBar;
  screens.drawGoal = DrawGoalScreen;
  screens.runGoal = RunGoalScreen;
  screens.showAbout = ShowAboutBox;
  screens.showHelp = ShowHelpBox;
  screens.messageBox = MessageBox;
  screens.showNotAvailable = ShowNotAvailable;
  screens.newModel = NewModel;
  screens.loadModel = [] { LoadModel(); };  // the shell shows the goal screen either way
  screens.deleteModel = DeleteModel;
  screens.saveModel = SaveModel;
  screens.saveModelAs = SaveModelAs;
  screens.modelChanged = ModelChanged;
  screens.modelFileName = [] {
    const std::string& file = ModelFileName();
    return file.substr(file.find_last_of('\\') + 1);
  };
  screens.writeRecovery = WriteRecoveryFile;
  screens.openRecovered = OfferRecoveredModels;
  screens.drawFactors = DrawFactorScreenFrame;
  screens.runFactors = FactorListScreen;
  screens.drawEvaluation = showEvaluationFrame;
  screens.runEvaluation = runEvaluation;
  screens.drawRobustness = showRobustnessFrame;
  screens.runRobustness = runRobustnessScreen;
  screens.drawChoices = DrawChoiceScreenFrame;
  screens.runChoices = ChoiceListScreen;
  screens.drawDataByFactors = DrawDataByFactorsFrame;
  screens.runDataByFactors = DataByFactorsScreen;
  screens.drawDataByChoices = DrawDataByChoicesFrame;
  screens.runDataByChoices = DataByChoicesScreen;
  screens.runPairwise = PairwiseImportanceScreen;
  screens.backupModel = BackupModel;
  screens.restoreModel = RestoreModel;
  screens.exportModel = ExportModel;
  screens.printReport = PrintReport;
  return screens;
}

}  // namespace pn
